/*
 * Turns the held pointer's offset from a base point into two axis values; PointerDown fixes the
 * base, and Follow recomputes knob and value from it on each move.
 */
#include "kits/touch/TouchJoystick.hpp"

#include <algorithm>

#include "engine/core/Reflect.hpp"

namespace kits {

LONGSHOT_COMPONENT(TouchJoystick, TouchControl)

void TouchJoystick::Reflect(engine::TypeBuilder<TouchJoystick>& t) {
    t.field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .field("verticalAxis", &TouchJoystick::verticalAxis)
        .field("radius", &TouchJoystick::radius)
        .field("floating", &TouchJoystick::floating)
        .field("deadZone", &TouchJoystick::deadZone);
}

float TouchJoystick::reach() const {
    // The floor of one pixel keeps Follow's divisions finite when the radius is zero.
    return std::max(1.f, radius * unit());
}

void TouchJoystick::PointerDown(engine::Vector2 point) {
    center_ = floating ? point : screenRect().center();
    Follow(point);
}

void TouchJoystick::PointerMove(engine::Vector2 point, engine::Vector2) {
    Follow(point);
}

void TouchJoystick::Follow(engine::Vector2 point) {
    knob_ = point - center_;
    const float r = reach();
    const float len = glm::length(knob_);
    // Capping the knob first bounds the value: with a reach of 100 pixels, a drag 150 to the right
    // gives knob (100, 0) and value (1, 0).
    if (len > r) knob_ *= r / len;
    value_ = knob_ / r;
    // Only the value is zeroed; the knob keeps its offset, so View still shows the small push.
    if (glm::length(value_) < deadZone) value_ = engine::Vector2(0.f);
}

void TouchJoystick::PointerUp() {
    knob_ = value_ = engine::Vector2(0.f);
}

void TouchJoystick::WriteInput(engine::InputLayer& layer) {
    if (!pressed()) return;
    layer.SetAxis(horizontalAxis, std::clamp(value_.x, -1.f, 1.f));
    layer.SetAxis(verticalAxis, std::clamp(value_.y, -1.f, 1.f));
}

TouchWidget TouchJoystick::View() const {
    TouchWidget w = TouchControl::View();
    w.kind = TouchWidget::Kind::Joystick;
    // At rest the stick waits in the middle of its area.
    w.stickCenter = pressed() ? center_ : screenRect().center();
    w.stickOffset = knob_;
    w.stickRadius = reach();
    return w;
}

}  // namespace kits
