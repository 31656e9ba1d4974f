/*
 * Ties a collider's life to the physics system: enabling registers it, disabling or destroying it
 * takes it out.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>

#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::~Collider() {
    if (registered_)
        if (PhysicsSystem* system = PhysicsSystem::Current()) system->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once registered, the answer is the owner found by the last sync; before that the parents are
    // searched.
    if (registered_) return owner_;
    return GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    if (OwnsBody()) return;
    if (PhysicsSystem* system = PhysicsSystem::Ensure()) system->Add(*this);
}

void Collider::OnDisable() {
    if (OwnsBody()) return;
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Remove(*this);
}

bool Collider::SameShapeParams(std::span<const float> built) const {
    // Kept per thread so that repeated checks reuse its memory.
    thread_local std::vector<float> now;
    ShapeParams(now);
    return std::equal(now.begin(), now.end(), built.begin(), built.end());
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger);
}

}  // namespace engine
