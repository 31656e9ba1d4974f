/*
 * Flips a stored flag on a click and shows it through the alpha of the graphic's tint.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/ui/UiEventField.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(Toggle, Selectable)

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    // Setting the current state again calls no listener.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) {
        Color c = g->tint();
        // Only alpha changes, so the tint's red, green and blue survive being switched off and on.
        c.a = isOn_ ? 1.f : 0.f;
        g->SetTint(c);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine::ui
