#pragma once
// The base of the widgets the player operates (button, slider, toggle): interactable or not,
// with colour tints on its target graphic for the normal, highlighted (pointer over it),
// pressed and disabled looks. A widget
// is interactable when its own flag is set, it is enabled and no enclosing canvas group says
// otherwise; one that is not still takes the taps that land on it (they do not fall through).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.f / 255.f, 245.f / 255.f, 245.f / 255.f, 1.f};
    Color pressedColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 1.f};
    Color disabledColor{200.f / 255.f, 200.f / 255.f, 200.f / 255.f, 128.f / 255.f};
    float colorMultiplier = 1.f;
    static void Reflect(RecordBuilder<ColorBlock>& b);
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ~Selectable() override;

    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the graphic on the same object when not set

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    State currentState() const;
    // The tint of the current state (white without a colour-tint transition).
    Color currentTint() const;
    // Puts the current tint on the target graphic (the UI system does it every frame).
    void ApplyTint();
    Graphic* target() const;

    // Enabled selectables on active objects.
    static const std::vector<Selectable*>& allSelectables();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    static void Reflect(TypeBuilder<Selectable>& t);

  private:
    static std::vector<Selectable*>& Live();
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace engine::ui
