/*
 * Decides whether a widget may be used by walking from it up through its parents until an enabled
 * group gives a verdict; if none does, the answer is yes.
 */
#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(CanvasGroup, engine::Behaviour)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that is switched off still blocks when
            // it ignores its parents.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine::ui
