#pragma once
// Settings for a whole panel at once: its alpha multiplies every graphic under it; with
// interactable off its buttons, sliders and toggles are disabled; with blocksRaycasts off taps
// pass through it to what lies below.
#include "engine/core/Component.hpp"

namespace engine::ui {

class CanvasGroup final : public Behaviour {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups enclosing `object` (itself included) leave its widgets interactable.
    static bool AllowsInteraction(const GameObject& object);

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine::ui
