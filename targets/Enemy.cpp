/*
 * Moves a character that wanders between random points, and holds two small helpers for firing and
 * hit effects. Each Update() counts down to a new decision, turns towards the target, then runs or
 * idles, and finally moves the controller with the fall speed mixed in. The animation is played on
 * Myself, while turning and moving act on this object.
 */
#include "targets/Enemy.hpp"

#include <algorithm>

#include "engine/animation/Animation.hpp"
#include "engine/audio/AudioClipField.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Physics.hpp"

LONGSHOT_COMPONENT(Enemy, engine::Behaviour)
LONGSHOT_COMPONENT(fireOn, engine::Behaviour)
LONGSHOT_COMPONENT_NAMED(ThirdPersonCover::HitEffect, engine::Behaviour,
                         "ThirdPersonCover.HitEffect")
LONGSHOT_COMPONENT_NAMED(ThirdPersonCover::Animal_Detection, engine::Behaviour,
                         "ThirdPersonCover.Animal_Detection")

using engine::Vector3;

void Enemy::Reflect(engine::TypeBuilder<Enemy>& t) {
    t.field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("moveDirection", &Enemy::moveDirection)
        .field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("footstepSound", &Enemy::footstepSound)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("state", &Enemy::state)
        .field("characterController", &Enemy::characterController)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("isGrounded", &Enemy::isGrounded);
}

void Enemy::Start() {
    if (!Myself) Myself = &transform();
    characterController = GetComponent<engine::CharacterController>();
    if (auto* anim = Myself->gameObject().GetComponent<engine::Animation>())
        anim->PlayQueued(IdlePose);
}

bool Enemy::GroundChecking() {
    if (!GetComponent<engine::Collider>()) return false;
    if (characterController && characterController->isGrounded()) return true;
    Vector3 centre = transform().position();
    if (characterController) centre += characterController->center;
    // The ray starts at the controller's centre and reaches 0.1 beyond DistanceToGround, so small
    // gaps under the feet still count as ground.
    return engine::Physics::Raycast(centre, Vector3(0, -1, 0), DistanceToGround + 0.1f);
}

void Enemy::Update() {
    const float dt = engine::Time::deltaTime;
    // Counts frames, not seconds: a value of 300 lasts about 5 seconds at 60 frames per second and
    // half that at 120.
    if (timethink <= 0) {
        // A point around the world's origin, not around the enemy.
        targetPosition = Vector3(static_cast<float>(engine::Random::Range(-200, 200)), 0.f,
                                 static_cast<float>(engine::Random::Range(-200, 200)));
        timethink = engine::Random::Range(100, 500);
        // The upper bound is excluded, so this gives 0 (run) or 1 (idle).
        state = engine::Random::Range(0, 2);
    } else {
        timethink -= 1;
    }
    isGrounded = GroundChecking();
    const Vector3 here = transform().position();
    // Levelled to the enemy's own height, so it turns without tilting up or down.
    targetPosition.y = here.y;
    Vector3 to = targetPosition - here;
    const float length = glm::length(to);
    // Standing on the target would otherwise divide by zero.
    const Vector3 direction = length > 1e-5f ? to / length : Vector3(0.f);
    if (length > 1e-5f) {
        const auto look = engine::Quat::LookRotation(direction);
        // Turns by a share of the remaining angle: at dt 0.02 that is a tenth per frame. The clamp
        // keeps a long frame from overshooting.
        transform().SetRotation(
            glm::slerp(transform().rotation(), look, std::clamp(dt * 5.f, 0.f, 1.f)));
    }
    auto* anim = Myself ? Myself->gameObject().GetComponent<engine::Animation>() : nullptr;
    if (state == 0) {
        if (anim) anim->CrossFade(RunPose, 0.3f);
        // Slip sets how fast the old direction gives way to the new one; idling instead stops at
        // once.
        moveDirection = glm::mix(moveDirection, direction, std::clamp(dt * Slip, 0.f, 1.f));
    } else {
        if (anim) anim->CrossFade(IdlePose, 0.3f);
        moveDirection = Vector3(0.f);
    }
    // Replaces the y left by the blend or the reset, so only fallvelocity drives the vertical
    // movement.
    moveDirection.y = fallvelocity;
    if (characterController)
        characterController->Move(Vector3(moveDirection.x, fallvelocity, moveDirection.z) * Speed *
                                  dt);
    // Added after Move(), so it acts from the next frame. With GravityMult 1 and dt 0.02 the fall
    // speed changes by -1.8, and Move() multiplies it by Speed as well.
    if (!isGrounded) fallvelocity += GravityMult * -90.f * dt;
}

void fireOn::Reflect(engine::TypeBuilder<fireOn>& t) {
    t.field("bullet", &fireOn::bullet).method("fire", &fireOn::fire);
}

void fireOn::fire() {
    // The fixed rotation means the bullet does not take over this object's facing.
    if (bullet)
        engine::Instantiate(*bullet, transform().position(), engine::Quaternion(1, 0, 0, 0));
}

void ThirdPersonCover::HitEffect::Reflect(engine::TypeBuilder<HitEffect>& t) {
    t.field("Effect", &HitEffect::Effect).field("DestroyAfter", &HitEffect::DestroyAfter);
}

// Designers' values are taken as set, but a negative life means none.
void ThirdPersonCover::HitEffect::Awake() {
    // For example, -2 becomes 0 while 1.5 stays 1.5.
    DestroyAfter = std::max(0.f, DestroyAfter);
}
