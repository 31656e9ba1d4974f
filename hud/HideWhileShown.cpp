/*
 * Sets the listed objects to the opposite of its own enabled state; disabling switches them all
 * on, even ones that were off before.
 */
#include "hud/HideWhileShown.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(HideWhileShown, engine::Behaviour)

void HideWhileShown::Reflect(engine::TypeBuilder<HideWhileShown>& t) {
    t.field("others", &HideWhileShown::others);
}

void HideWhileShown::OnEnable() {
    for (const auto& o : others)
        if (o) o->SetActive(false);
}

void HideWhileShown::OnDisable() {
    for (const auto& o : others)
        if (o) o->SetActive(true);
}
