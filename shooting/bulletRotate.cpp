/*
 * Turns the object by a frame-time share, so slow motion slows the spin too.
 */
#include "shooting/bulletRotate.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

LONGSHOT_COMPONENT(bulletRotate, engine::Behaviour)

void bulletRotate::Update() {
    transform().Rotate(engine::Vector3(0.f, 0.f, 1000.f * engine::Time::deltaTime));
}
