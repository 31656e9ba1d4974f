/*
 * Each frame it checks how far the object tagged Player is from this object and adds up the
 * unbroken time spent inside the radius. Once that time is enough, it advances the
 * ObjectiveHandler singleton by one call.
 */
#include "level/ObjectiveZone.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "level/ObjectiveHandler.hpp"

LONGSHOT_COMPONENT(ObjectiveZone, engine::Behaviour)

void ObjectiveZone::Reflect(engine::TypeBuilder<ObjectiveZone>& t) {
    t.field("radius", &ObjectiveZone::radius)
        .field("holdSeconds", &ObjectiveZone::holdSeconds)
        .field("held", &ObjectiveZone::held)
        .field("done", &ObjectiveZone::done);
}

void ObjectiveZone::Update() {
    ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
    // Not while the screen fades: the swap behind it is still bringing this place in.
    if (done || !objectives || !objectives->Started || objectives->fading) return;
    engine::GameObject* hunter = engine::GameObject::FindWithTag("Player");
    if (!hunter) return;
    const engine::Vector3 a = hunter->transform().position(), b = transform().position();
    // Only x and z count, so height makes no difference. Standing exactly at the radius is still
    // inside.
    if (std::hypot(a.x - b.x, a.z - b.z) > radius) {
        // One frame outside loses all the time gathered.
        held = 0.f;
        return;
    }
    held += engine::Time::deltaTime;
    if (held < holdSeconds) return;
    // Set before the call, so the zone is already closed while Progressed runs.
    done = true;
    objectives->Progressed();
}
