/*
 * Switches a weapon view between two modes with `rotate`. While it is set the gun spins and the
 * mouse sways it; while it is clear the camera glides to a chosen part. Focus stores the part's
 * position and look points and clears the flag, and Back sets it again and sends the camera home.
 * Update reads the mouse value that LateUpdate then uses in the same frame.
 */
#include "shooting/CameraLookSc.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/tween/Tween.hpp"

using engine::Time;
using engine::Vector3;

LONGSHOT_COMPONENT(CameraLookSc, engine::Behaviour)

void CameraLookSc::Reflect(engine::TypeBuilder<CameraLookSc>& t) {
    t.field("gun", &CameraLookSc::gun)
        .field("targetPos", &CameraLookSc::targetPos)
        .field("targetLook", &CameraLookSc::targetLook)
        .field("backBut", &CameraLookSc::backBut)
        .field("backbuLook", &CameraLookSc::backbuLook)
        .field("body", &CameraLookSc::body)
        .field("bodyLook", &CameraLookSc::bodyLook)
        .field("mag", &CameraLookSc::mag)
        .field("magLook", &CameraLookSc::magLook)
        .field("scope", &CameraLookSc::scope)
        .field("scopeLook", &CameraLookSc::scopeLook)
        .field("muzzle", &CameraLookSc::muzzle)
        .field("muzzleLook", &CameraLookSc::muzzleLook)
        .method("ButtFun", &CameraLookSc::ButtFun)
        .method("bodyFun", &CameraLookSc::bodyFun)
        .method("MagFun", &CameraLookSc::MagFun)
        .method("scopeFun", &CameraLookSc::scopeFun)
        .method("MuzzleFun", &CameraLookSc::MuzzleFun)
        .method("Back", &CameraLookSc::Back);
}

void CameraLookSc::Start() {
    rotate = true;
    speed = 1.f;
}

void CameraLookSc::Update() {
    // The cast drops the fraction, so 0.8 counts as no movement and 1.7 as 1. On 0 the speed keeps
    // its last sign and the gun goes on turning the same way.
    horizontalValue = static_cast<int>(engine::Input::GetAxis("Mouse X"));
    if (horizontalValue > 0) speed = 1.f;
    if (horizontalValue < 0) speed = -1.f;
    if (rotate && gun)
        gun->transform().Rotate(Vector3(0, -1, 0) * (speed * 10.f * Time::deltaTime));
}

void CameraLookSc::LateUpdate() {
    if (rotate) {
        // Comes on top of the steady 10 degrees a second from Update: a mouse value of 3 adds 30
        // in the same direction, 40 in all.
        if (gun)
            gun->transform().Rotate(Vector3(0, -1, 0) *
                                    (float(horizontalValue) * 10.f * Time::deltaTime));
        return;
    }
    // Covers a share of the remaining distance each frame, about 1/30 at 60 frames a second, so
    // the camera slows as it arrives. The clamp keeps a frame longer than half a second from
    // overshooting.
    if (targetPos)
        transform().SetPosition(engine::Vec3::Lerp(transform().position(), targetPos->position(),
                                                   engine::Mathf::Clamp01(2.f * Time::deltaTime)));
    if (targetLook) engine::Tween::LookAt(transform(), targetLook->position(), 2.f);
}

void CameraLookSc::Focus(const engine::Ref<engine::Transform>& at,
                         const engine::Ref<engine::Transform>& look) {
    // Stops the spin and opens the gliding half of LateUpdate. Either point may be empty; that
    // part of the move is then left out.
    rotate = false;
    targetPos = at;
    targetLook = look;
}

void CameraLookSc::Back() {
    // Set along with the tweens because LateUpdate would otherwise keep pulling the camera to the
    // last part. The old points stay stored but are not used until the next Focus replaces them.
    rotate = true;
    engine::Tween::Move(transform(), Vector3(0, 0, -2), 2.f);
    engine::Tween::Rotate(transform(), Vector3(0, 0, 0), 2.f);
}
