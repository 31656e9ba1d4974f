/*
 * Passes its own enable and disable on to the referenced object's active flag; an unset reference
 * is skipped.
 */
#include "hud/onDisable.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(onDisable, engine::Behaviour)

void onDisable::Reflect(engine::TypeBuilder<onDisable>& t) {
    t.field("native", &onDisable::native);
}

void onDisable::OnEnable() {
    if (native) native->SetActive(true);
}

void onDisable::OnDisable() {
    if (native) native->SetActive(false);
}
