/*
 * Turns the "FPSCamera" listener off when this component is enabled and on again when it is
 * disabled.
 */
#include "shooting/onenabledisablecamera.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(onenabledisablecamera, engine::Behaviour)

namespace {
void FirstPersonListener(bool on) {
    // Looked up by name on each call; a missing object or listener is passed over.
    if (engine::GameObject* cam = engine::GameObject::Find("FPSCamera"))
        if (auto* listener = cam->GetComponent<engine::AudioListener>()) listener->SetEnabled(on);
}
}  // namespace

void onenabledisablecamera::OnEnable() {
    FirstPersonListener(false);
}

void onenabledisablecamera::OnDisable() {
    FirstPersonListener(true);
}
