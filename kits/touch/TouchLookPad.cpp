/*
 * Sums the pointer deltas that arrive between two writes and turns the sum into axis values, so a
 * finger held still writes 0.
 */
#include "kits/touch/TouchLookPad.hpp"

#include "engine/core/Reflect.hpp"

namespace kits {

LONGSHOT_COMPONENT(TouchLookPad, TouchControl)

void TouchLookPad::Reflect(engine::TypeBuilder<TouchLookPad>& t) {
    t.field("xAxis", &TouchLookPad::xAxis)
        .field("yAxis", &TouchLookPad::yAxis)
        .field("sensitivity", &TouchLookPad::sensitivity)
        .field("invertY", &TouchLookPad::invertY);
}

void TouchLookPad::PointerMove(engine::Vector2, engine::Vector2 delta) {
    motion_ += delta;
}

void TouchLookPad::WriteInput(engine::InputLayer& layer) {
    // The last motion of a lifted finger still counts.
    if (!pressed() && motion_ == engine::Vector2(0.f)) return;
    // Dividing by the short side makes turning independent of resolution: 54 pixels on a 1080
    // pixel short side at sensitivity 10 give 0.5.
    const engine::Vector2 v = motion_ / unit() * sensitivity;
    motion_ = engine::Vector2(0.f);
    layer.SetAxis(xAxis, v.x);
    layer.SetAxis(yAxis, invertY ? -v.y : v.y);
}

TouchWidget TouchLookPad::View() const {
    TouchWidget w = TouchControl::View();
    w.kind = TouchWidget::Kind::LookPad;
    return w;
}

}  // namespace kits
