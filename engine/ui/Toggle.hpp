#pragma once
// An on/off switch: a click flips isOn and calls onValueChanged with the new state; its graphic
// (the check mark) shows only while on.
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine::ui {

class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    Ref<Graphic> graphic;
    BoolEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { ShowGraphic(); }
    void OnPointerClick(PointerEventData& e) override;
    static void Reflect(TypeBuilder<Toggle>& t);

  private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace engine::ui
