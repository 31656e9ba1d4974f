#include "kits/motor/CharacterMotor.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/CharacterController.hpp"

namespace kits {

using engine::Time;
using engine::Vector3;

LONGSHOT_COMPONENT(CharacterMotor, engine::Behaviour)

void CharacterMotor::Reflect(engine::TypeBuilder<CharacterMotor>& t) {
    t.field("inputMoveDirection", &CharacterMotor::inputMoveDirection)
        .field("inputJump", &CharacterMotor::inputJump)
        .field("boostMult", &CharacterMotor::boostMult)
        .field("canControl", &CharacterMotor::canControl)
        .field("maxForwardSpeed", &CharacterMotor::maxForwardSpeed)
        .field("maxSidewaysSpeed", &CharacterMotor::maxSidewaysSpeed)
        .field("maxBackwardsSpeed", &CharacterMotor::maxBackwardsSpeed)
        .field("maxGroundAcceleration", &CharacterMotor::maxGroundAcceleration)
        .field("maxAirAcceleration", &CharacterMotor::maxAirAcceleration)
        .field("gravity", &CharacterMotor::gravity)
        .field("maxFallSpeed", &CharacterMotor::maxFallSpeed)
        .field("jumpEnabled", &CharacterMotor::jumpEnabled)
        .field("jumpHeight", &CharacterMotor::jumpHeight)
        // Runs after the input layer has written this frame's wishes.
        .order(50);
}

void CharacterMotor::Awake() {
    controller_ = GetComponent<engine::CharacterController>();
}

Vector3 CharacterMotor::DesiredHorizontalVelocity() const {
    const Vector3 dir(inputMoveDirection.x, 0.f, inputMoveDirection.z);
    const float len = glm::length(dir);
    if (!canControl || len < 1e-6f) return Vector3(0.f);
    const Vector3 unit = dir / len;
    // Forward, sideways and backwards speeds differ: the top speed of a direction lies on the
    // ellipse through them, measured in the motor's own frame.
    Vector3 local = transform().InverseTransformDirection(unit);
    local.y = 0.f;
    if (glm::length(local) < 1e-6f) return Vector3(0.f);
    local = glm::normalize(local);
    const float zMax = local.z >= 0.f ? maxForwardSpeed : maxBackwardsSpeed;
    const float a = local.x / std::max(maxSidewaysSpeed, 1e-6f);
    const float b = local.z / std::max(zMax, 1e-6f);
    const float top = 1.f / std::sqrt(a * a + b * b);
    return unit * top * std::min(len, 1.f) * std::max(boostMult, 0.f);
}

void CharacterMotor::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0.f) return;

    // Horizontal: ease toward the wanted velocity.
    const Vector3 want = DesiredHorizontalVelocity();
    Vector3 flat(velocity_.x, 0.f, velocity_.z);
    const float accel = grounded_ ? maxGroundAcceleration : maxAirAcceleration;
    flat = engine::Vec3::MoveTowards(flat, want, accel * dt);

    // Vertical: stick to the ground, jump on a fresh press, fall with gravity.
    float vy = velocity_.y;
    if (grounded_ && vy < 0.f) vy = -0.5f;  // keeps the capsule on slopes going down
    const bool pressed = inputJump && !jumpHeldBefore_;
    jumpHeldBefore_ = inputJump;
    if (grounded_ && jumpEnabled && canControl && pressed) {
        vy = std::sqrt(2.f * jumpHeight * gravity);
        jumping_ = true;
        grounded_ = false;
    }
    vy = std::max(vy - gravity * dt, -maxFallSpeed);

    Vector3 wanted(flat.x, vy, flat.z);
    if (!controller_) {
        velocity_ = Vector3(0.f);  // nothing to move: the motor stands
        return;
    }
    const Vector3 before = transform().position();
    const unsigned flags = controller_->Move(wanted * dt);
    const Vector3 moved = (transform().position() - before) / dt;
    grounded_ = (flags & engine::CollisionFlags::Below) != 0;
    if (grounded_) jumping_ = false;
    if ((flags & engine::CollisionFlags::Above) && vy > 0.f) vy = 0.f;
    // Keep what the world allowed horizontally, our own vertical speed in the air; standing on
    // the ground the motor does not sink (the push that keeps it down is not motion).
    velocity_ = Vector3(moved.x, grounded_ ? 0.f : vy, moved.z);
}

}  // namespace kits
