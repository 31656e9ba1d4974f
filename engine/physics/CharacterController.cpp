/*
 * Moves an upright capsule through the physics world and places the object where the capsule ends
 * up. OnEnable has the physics system create the capsule; without it, Move does nothing and the
 * getters report no contact.
 */
#include "engine/physics/CharacterController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/CapsuleCharacter.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace engine {

CharacterController::CharacterController() = default;

CharacterController::~CharacterController() {
    if (capsule_)
        if (PhysicsSystem* system = PhysicsSystem::Current()) system->Remove(*this);
}

unsigned CharacterController::Move(Vector3 motion) {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!capsule_ || !system) return CollisionFlags::None;
    system->SyncForQuery();  // the world as game code left it, this capsule included
    // Squares are compared to spare a root. A shorter motion sweeps nothing and returns the
    // previous move's flags.
    if (glm::dot(motion, motion) < minMoveDistance * minMoveDistance) return flags_;
    flags_ = capsule_->Move(motion, Time::deltaTime);
    Transform& t = transform();
    // The bracket is the centre's world offset from the object. With the centre one unit up and
    // the capsule ending at y = 5, the object goes to y = 4.
    t.SetPosition(capsule_->Position() - (t.TransformPoint(center) - t.position()));
    // SyncController compares this version, so our own move does not place the capsule again.
    moveVersion_ = t.version();
    return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    const float dt = Time::deltaTime;
    // In the air the speed builds up over calls: at -9.81 and a dt of 0.02, each adds -0.1962.
    fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
    Move(Vector3(speed.x, 0.0f, speed.z) * dt + Vector3(0.0f, fallSpeed_ * dt, 0.0f));
    if (isGrounded()) fallSpeed_ = 0.0f;
    return isGrounded();
}

bool CharacterController::isGrounded() const {
    return capsule_ && capsule_->IsGrounded();
}
Vector3 CharacterController::velocity() const {
    return capsule_ ? capsule_->Velocity() : Vector3(0.0f);
}
unsigned CharacterController::collisionFlags() const {
    return flags_;
}

void CharacterController::OnEnable() {
    if (PhysicsSystem* system = PhysicsSystem::Ensure()) system->Add(*this);
}
void CharacterController::OnDisable() {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Remove(*this);
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("center", &CharacterController::center)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth)
        .field("minMoveDistance", &CharacterController::minMoveDistance);
}

}  // namespace engine
