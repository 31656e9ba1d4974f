/*
 * Start queues one delayed call that deactivates the object carrying this component.
 */
#include "shooting/camoff.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(camoff, engine::Behaviour)

void camoff::Start() {
    Invoke([this] { gameObject().SetActive(false); }, 2.5f);
}
