/*
 * Takes requests for a physics body between steps. Enabling adds the component to the physics
 * system; disabling or destroying it takes it out again. Forces and torques only queue up in
 * pushes_, while moves go straight to the transform, so position() and rotation() show them at
 * once. The sleep calls reach the world through body_ and need both a running system and a body.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

Rigidbody::~Rigidbody() {
    if (registered_)
        if (PhysicsSystem* system = PhysicsSystem::Current()) system->Remove(*this);
}

// Works on all three axes together: with constraints 34 (X position, Y rotation), on gives 114 and
// off gives 2, so an axis frozen singly is released too.
void Rigidbody::SetFreezeRotation(bool on) {
    if (on)
        constraints |= RigidbodyConstraints::FreezeRotation;
    else
        constraints &= ~RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    pushes_.push_back({Push::Force, force, {}, mode});
}
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // Turned into world axes now, so rotating the object before the step does not redirect the
    // push.
    AddForce(transform().TransformDirection(force), mode);
}
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    pushes_.push_back({Push::Torque, torque, {}, mode});
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    pushes_.push_back({Push::AtPosition, force, position, mode});
}

void Rigidbody::MovePosition(Vector3 p) {
    transform().SetPosition(p);
}
void Rigidbody::MoveRotation(Quaternion q) {
    transform().SetRotation(q);
}
Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

// Also false when there is no system or no body yet.
bool Rigidbody::IsSleeping() const {
    PhysicsSystem* system = PhysicsSystem::Current();
    return system && body_ && system->world().IsSleeping(body_);
}
void Rigidbody::WakeUp() {
    if (PhysicsSystem* system = PhysicsSystem::Current(); system && body_)
        system->world().WakeUp(body_);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Ensure()) system->Add(*this);
}
void Rigidbody::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Remove(*this);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("velocity", &Rigidbody::velocity)
        .field("angularVelocity", &Rigidbody::angularVelocity)
        .field("constraints", &Rigidbody::constraints)
        .method("WakeUp", &Rigidbody::WakeUp);
}

}  // namespace engine
