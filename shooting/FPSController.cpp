/*
 * Keeps the aim of the first-person view. Update adds the frame's look input to a target angle,
 * lets the shown angle trail it and writes the result to the look transform. FixedUpdate
 * separately moves the camera for walking and for rolls set through localCameraRotationOffset.
 * Move, Jump and Boost pass commands to the motor if there is one. The rifle closes the loop: it
 * reads rotationDif and direction for its sway, and sets the sensitivity factors, Noise and stunY.
 */
#include "shooting/FPSController.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "shooting/Gun.hpp"
#include "state/LookSettings.hpp"

namespace Quat = engine::Quat;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;

LONGSHOT_COMPONENT(FPSController, engine::Behaviour)

void FPSController::Reflect(engine::TypeBuilder<FPSController>& t) {
    t.field("motor", &FPSController::motor)
        .field("mouseDirection", &FPSController::mouseDirection)
        .field("FPSCamera", &FPSController::FPSCamera)
        .field("FPSmain", &FPSController::FPSmain)
        .field("GunView", &FPSController::GunView)
        .field("sensitivityXMult", &FPSController::sensitivityXMult)
        .field("sensitivityYMult", &FPSController::sensitivityYMult)
        .field("sensitivityX", &FPSController::sensitivityX)
        .field("sensitivityY", &FPSController::sensitivityY)
        .field("minimumX", &FPSController::minimumX)
        .field("maximumX", &FPSController::maximumX)
        .field("minimumY", &FPSController::minimumY)
        .field("maximumY", &FPSController::maximumY)
        .field("delayMouse", &FPSController::delayMouse)
        .field("noiseX", &FPSController::noiseX)
        .field("noiseY", &FPSController::noiseY)
        .field("Noise", &FPSController::Noise)
        .field("stunY", &FPSController::stunY)
        .field("breathHolderValtarget", &FPSController::breathHolderValtarget)
        .field("localCameraRotationOffset", &FPSController::localCameraRotationOffset)
        .method("Jump", &FPSController::Jump)
        .method("Boost", &FPSController::Boost)
        .method("Holdbreath", &FPSController::Holdbreath)
        .method("Stun", &FPSController::Stun)
        .method("HideGun", &FPSController::HideGun)
        .method("gunViewZoom", &FPSController::gunViewZoom)
        // After the input layer (which writes mouseDirection), before the rifle (which reads
        // rotationDif and direction and rewrites the sensitivity factors for the next frame).
        .order(0);
}

engine::Transform& FPSController::lookTransform() const {
    return FPSmain ? FPSmain->transform() : transform();
}

// The rest poses are taken here, before Update and FixedUpdate move anything, since both rebuild
// their rotations from them.
void FPSController::Start() {
    instance = this;
    look::Reload();  // as last saved, wherever the rig wakes
    if (!FPSCamera) FPSCamera = GetComponentInChildren<engine::Camera>();
    if (FPSCamera) {
        localCameraPositionTemp = FPSCamera->transform().localPosition();
        localCameraRotationTemp = FPSCamera->transform().localRotation();
        lastRotation = FPSCamera->transform().eulerAngles();
    }
    if (!motor) motor = GetComponent<kits::CharacterMotor>();
    // Collisions could otherwise turn the body against the angles set in Update.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
    originalRotation = lookTransform().localRotation();
}

// Folds one full turn before limiting, so 370 is treated as 10.
float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return engine::Mathf::Clamp(angle, min, max);
}

void FPSController::Update() {
    // Sprint boost relaxes to 1 unless the input layer holds it up.
    if (motor) motor->boostMult += (1.f - motor->boostMult) * Time::deltaTime;

    // Recoil decays by a twentieth per frame.
    stunY -= stunY / 20.f;

    // Scope wobble.
    if (Noise) {
        const float t = Time::time;
        const int r1 = engine::Random::Range(-10, 10);
        const int r2 = engine::Random::Range(-10, 10);
        // Moves a hundredth of the way per frame toward a random target, which damps the jitter.
        // With noiseX at 0.1 the target stays within 0.2 either way.
        noisedeltaX +=
            Time::timeScale * ((std::cos(t) * float(r1) / 5.f * noiseX) - noisedeltaX) / 100.f;
        noisedeltaY +=
            Time::timeScale * ((std::sin(t) * float(r2) / 5.f * noiseY) - noisedeltaY) / 100.f;
    } else {
        noisedeltaX = 0.f;
        noisedeltaY = 0.f;
    }

    // The player's own look settings scale the rifle's: the scoped one while the scope is up.
    const look::Settings& mine = look::Current();
    const Gun* gun = Gun::instance.get();
    const float percent = float(gun && gun->Zooming ? mine.scopedPercent : mine.lookPercent);
    const float feel = percent / 100.f;
    const float vertical = mine.invert ? -1.f : 1.f;
    rotationXtemp +=
        mouseDirection.x * sensitivityX * sensitivityXMult * feel + noisedeltaX * breathHolderVal;
    rotationYtemp += vertical * mouseDirection.y * sensitivityY * sensitivityYMult * feel +
                     noisedeltaY * breathHolderVal;

    // Smoothing, slower in slow motion.
    rotationX += (rotationXtemp - rotationX) / delayMouse * Time::timeScale;
    // With delayMouse at 3 and normal time, a gap of 9 degrees shrinks by 3 this frame. At time
    // scale 0 the view stands still.
    rotationY += (rotationYtemp - rotationY) / delayMouse * Time::timeScale;

    // A full turn is the same heading as 0. The target is reset together with the angle, or the
    // smoothing would swing the view through the whole turn again.
    if (rotationX >= 360.f || rotationX <= -360.f) {
        rotationX = 0.f;
        rotationXtemp = 0.f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The target is limited too; otherwise pushing on at the limit would pile up angle that has to
    // be undone before the view moves back.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    const Quaternion yaw = Quat::AngleAxis(rotationX, Vector3(0, 1, 0));
    // About the left axis, so a positive kick lifts the view.
    const Quaternion pitch = Quat::AngleAxis(rotationY + stunY, Vector3(-1, 0, 0));
    // Yaw turns about the upright axis of the starting pose and pitch is applied inside it, so
    // looking up or down adds no roll.
    lookTransform().SetLocalRotation(originalRotation * yaw * pitch);

    // Closes a tenth of the gap per frame: with the target at 0, the wobble factor goes 1, 0.9,
    // 0.81.
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10.f;

    if (FPSCamera) {
        const Vector3 now = FPSCamera->transform().eulerAngles();
        rotationDif = now - lastRotation;
        lastRotation = now;
    }
}

void FPSController::FixedUpdate() {
    if (!motor || !FPSCamera) return;
    auto* controller = motor->GetComponent<engine::CharacterController>();
    if (!controller) return;

    // The speed is halved, so the faster bob starts above a velocity of 6 and the slower one above
    // 2. Below that r is 0, which makes the bob a constant 0.3 upward instead of a swing.
    const float s = glm::length(controller->velocity()) * 0.5f;
    float r = 0.f, a = 1.f;
    if (s > 3.f) {
        r = 1.8f;
        a = 2.f;
    } else if (s > 1.f) {
        r = 1.f;
        a = 1.f;
    }
    const float k = Time::fixedDeltaTime * 3.f;
    // At a physics step of 0.02, k is 0.06, so a roll of 20 degrees set by the rifle drops to 18.8
    // after one step.
    localCameraRotationOffset = engine::Vec3::Lerp(localCameraRotationOffset, Vector3(0.f), k);

    const float t = Time::fixedTime;
    engine::Transform& cam = FPSCamera->transform();
    const Vector3 bob(a * 0.2f * std::sin(5.f * r * t), a * 0.3f * std::cos(10.f * r * t), 0.f);
    cam.SetLocalPosition(engine::Vec3::Lerp(cam.localPosition(), localCameraPositionTemp + bob, k));
    const Quaternion target =
        Quat::Euler(Quat::ToEuler(localCameraRotationTemp) + localCameraRotationOffset);
    cam.SetLocalRotation(Quat::Slerp(cam.localRotation(), target, engine::Mathf::Clamp01(k)));
}

void FPSController::Move(Vector3 directionVector) {
    direction = directionVector;
    Vector3 move(0.f);
    const float len = glm::length(directionVector);
    // Half a push gives a quarter of the speed, and a diagonal of length 1.41 is capped at 1. A
    // zero vector is skipped because it cannot be normalised.
    if (len > 0.f) {
        // Soft near the centre of the stick: the speed is the square of the push.
        const float m = std::min(1.f, len);
        move = directionVector / len * (m * m);
        const float yaw = lookTransform().eulerAngles().y;
        move = Quat::Euler(0.f, yaw, 0.f) * move;
    }
    if (motor) motor->inputMoveDirection = move;
}

void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}

void FPSController::Boost(float mult) {
    if (motor) motor->boostMult = mult;
}

// The argument says whether the gun camera is shown: true makes it visible.
void FPSController::HideGun(bool visible) {
    if (GunView) GunView->SetEnabled(visible);
}

void FPSController::gunViewZoom() {
    if (GunView) GunView->SetEnabled(false);
}
