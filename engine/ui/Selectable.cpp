/*
 * Turns pointer events and the interactable flag into a state, and the state into a tint on the
 * target graphic. Handlers and setters change only the flags and then call ApplyTint, which works
 * the look out afresh through currentTint and currentState, so there is no stored state to keep in
 * step. One static list is shared by all instances: OnEnable adds to it, OnDisable and the
 * destructor take out.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/CanvasGroup.hpp"

LONGSHOT_ENUM(engine::ui::SelectableTransition, "None", "ColorTint")

namespace engine::ui {

namespace {
// The comma expression sets the record's name during static initialisation, then yields true for
// the constant.
const bool kNamed = (RecordOf<ColorBlock>().name = "ColorBlock", true);
}

LONGSHOT_COMPONENT(Selectable, engine::Behaviour)

void ColorBlock::Reflect(RecordBuilder<ColorBlock>& b) {
    b.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable_)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("targetGraphic", &Selectable::targetGraphic);
}

Selectable::~Selectable() {
    // Covers an object destroyed without an OnDisable, which would leave a dangling pointer in the
    // list; if it is already out, the erase does nothing.
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

std::vector<Selectable*>& Selectable::Live() {
    static std::vector<Selectable*> list;
    return list;
}

const std::vector<Selectable*>& Selectable::allSelectables() {
    return Live();
}

Graphic* Selectable::target() const {
    // Only an unset reference falls back to the object's own graphic; a set one is used even when
    // get() gives null, so callers check the result.
    return targetGraphic.unset() ? GetComponent<Graphic>() : targetGraphic.get();
}

void Selectable::OnEnable() {
    auto& l = Live();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    ApplyTint();
}

void Selectable::OnDisable() {
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // Without these resets a widget disabled in mid-press would come back looking pressed.
    pressed_ = false;
    hovered_ = false;
    if (Graphic* g = target()) g->SetTint(Color::white());
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // hovered_ stays as it is, so a widget switched back on under the pointer shows Highlighted,
    // not Pressed.
    if (!on) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Pressed only while the pointer is still over it: sliding off shows the way out.
    if (!hovered_) return State::Normal;
    return pressed_ ? State::Pressed : State::Highlighted;
}

Color Selectable::currentTint() const {
    if (transition != SelectableTransition::ColorTint) return Color::white();
    Color c = colors.normalColor;
    switch (currentState()) {
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
        case State::Normal:
            break;
    }
    const float m = colors.colorMultiplier;
    // Each channel, alpha included, is capped at 1: 200/255 is about 0.78, and a multiplier of 1.5
    // would make it 1.18.
    return {std::min(c.r * m, 1.f), std::min(c.g * m, 1.f), std::min(c.b * m, 1.f),
            std::min(c.a * m, 1.f)};
}

void Selectable::ApplyTint() {
    if (Graphic* g = target()) g->SetTint(currentTint());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

}  // namespace engine::ui
