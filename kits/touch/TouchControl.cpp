/*
 * Tracks which pointer holds a control and where the control lies in pixels: the rig calls Layout
 * first, then brackets a hold with Press and Release, which pass it on to the subclass hooks.
 */
#include "kits/touch/TouchControl.hpp"

#include "engine/core/Reflect.hpp"

namespace kits {

LONGSHOT_COMPONENT(TouchControl, engine::Behaviour)

void TouchControl::Reflect(engine::TypeBuilder<TouchControl>& t) {
    t.field("rect", &TouchControl::rect).field("visible", &TouchControl::visible);
}

void TouchControl::Layout(float screenWidth, float screenHeight) {
    screenRect_ = rect.Resolve(screenWidth, screenHeight);
    unit_ = ShortSide(screenWidth, screenHeight);
}

void TouchControl::Press(int pointer, engine::Vector2 point) {
    pointer_ = pointer;
    PointerDown(point);
}

void TouchControl::Release() {
    if (!pressed()) return;
    // Cleared before the hook runs, so PointerUp already sees pressed() as false.
    pointer_ = kNoPointer;
    PointerUp();
}

void TouchControl::OnDisable() {
    Release();
}

TouchWidget TouchControl::View() const {
    TouchWidget w;
    w.rect = screenRect_;
    w.pressed = pressed();
    w.visible = visible;
    w.control = this;
    return w;
}

}  // namespace kits
