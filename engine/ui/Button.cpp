/*
 * Sends pointer clicks and direct Press calls through the same interactable check, so neither can
 * invoke onClick on a disabled button.
 */
#include "engine/ui/Button.hpp"

#include "engine/ui/UiEventField.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(Button, Selectable)

void Button::Reflect(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).method("Press", &Button::Press);
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine::ui
