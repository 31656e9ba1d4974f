#pragma once
// A button: a click (pointer down and up on it) calls onClick while it is interactable.
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
  public:
    ClickEvent onClick;

    // What a click does: onClick, if interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace engine::ui
