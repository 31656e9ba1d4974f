/*
 * Turns a touch into a held button or key. While on() is true, WriteInput sets the control in the
 * input layer, looking its name up first if that has changed. In toggle mode PointerDown flips a
 * latch, and on() follows the latch instead of the finger.
 */
#include "kits/touch/TouchButton.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"

namespace kits {

LONGSHOT_COMPONENT(TouchButton, TouchControl)

void TouchButton::Reflect(engine::TypeBuilder<TouchButton>& t) {
    t.field("button", &TouchButton::button)
        .field("label", &TouchButton::label)
        .field("icon", &TouchButton::icon)
        .field("toggle", &TouchButton::toggle);
}

void TouchButton::PointerDown(engine::Vector2) {
    if (toggle) latched_ = !latched_;
}

void TouchButton::OnDisable() {
    // Otherwise a latched button would still be on when the control is enabled again.
    latched_ = false;
    TouchControl::OnDisable();
}

void TouchButton::WriteInput(engine::InputLayer& layer) {
    if (!on()) return;
    // Keeping the lookup also limits the warning below to once per name change, not once per
    // write.
    if (!resolved_ || resolvedName_ != button) {
        resolved_ = true;
        resolvedName_ = button;
        isNamedButton_ = engine::Input::IsButtonDefined(button);
        key_ = isNamedButton_ ? std::nullopt : engine::KeyCodeFromName(button);
        if (!isNamedButton_ && !key_)
            engine::LogWarning("TouchButton '{}': '{}' is neither a button nor a key",
                               gameObject().name, button);
    }
    if (isNamedButton_)
        layer.SetButton(button, true);
    else if (key_)
        layer.SetKey(*key_, true);
}

TouchWidget TouchButton::View() const {
    TouchWidget w = TouchControl::View();
    w.kind = TouchWidget::Kind::Button;
    w.label = label.empty() ? button : label;
    w.icon = icon;
    w.pressed = on();
    return w;
}

}  // namespace kits
