#include "engine/physics/Collider.hpp"

#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

Collider::~Collider() {
    if (registered_)
        if (PhysicsSystem* system = PhysicsSystem::Current()) system->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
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

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger);
}

}  // namespace engine
