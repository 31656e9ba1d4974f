/*
 * Holds the tuning values, the running look state and the small command methods that other
 * components call. Input is stored in mouseDirection and direction, Update turns the former into
 * angles, and rotationDif reports the camera's turn to the rifle. rotationXtemp and rotationYtemp
 * are the targets that rotationX and rotationY trail.
 */
#pragma once
// The look controller of the first-person rig: turns look input into yaw and pitch with
// smoothing, scope wobble, breath holding and recoil kick, bobs and rolls the camera while
// walking, and hands move, jump and boost on to the character motor.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "kits/motor/CharacterMotor.hpp"

namespace engine {
class Camera;
}

class FPSController : public engine::Behaviour {
  public:
    engine::Ref<kits::CharacterMotor> motor;
    engine::Vector2 mouseDirection{0.f};
    engine::Ref<engine::Camera> FPSCamera;
    engine::Ref<engine::GameObject> FPSmain;
    engine::Ref<engine::Camera> GunView;
    float sensitivityXMult = 1.f;
    float sensitivityYMult = 1.f;
    float sensitivityX = 15.f;
    float sensitivityY = 15.f;
    float minimumX = -360.f;
    float maximumX = 360.f;
    float minimumY = -60.f;
    float maximumY = 60.f;
    // Divisor of the gap closed per frame: 1 follows at once, larger values lag more. It must not
    // be 0.
    float delayMouse = 3.f;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0.f;
    float rotationY = 0.f;
    float rotationXtemp = 0.f;
    float rotationYtemp = 0.f;
    engine::Quaternion originalRotation{1.f, 0.f, 0.f, 0.f};
    float noisedeltaX = 0.f;
    float noisedeltaY = 0.f;
    // Extra pitch in degrees, kept apart from rotationY so that it can decay and the aim returns.
    float stunY = 0.f;
    // 1 lets the full wobble through and 0 suppresses it; breathHolderVal eases toward this value.
    float breathHolderValtarget = 1.f;
    float breathHolderVal = 1.f;
    engine::Vector3 direction{0.f};
    engine::Vector3 rotationDif{0.f};
    engine::Vector3 lastRotation{0.f};
    engine::Vector3 localCameraPositionTemp{0.f};
    engine::Quaternion localCameraRotationTemp{1.f, 0.f, 0.f, 0.f};
    engine::Vector3 localCameraRotationOffset{0.f};

    // Set in Start, so it is empty before then, and the latest rig to start replaces it.
    static inline engine::Ref<FPSController> instance;

    void Move(engine::Vector3 directionVector);
    void Aim(engine::Vector2 dir) { mouseDirection = dir; }
    void Jump(bool jump);
    void Boost(float mult);
    void Holdbreath(float val) { breathHolderValtarget = val; }
    void Stun(float val) { stunY = val; }
    void CameraForceRotation(engine::Vector3 axis) { localCameraRotationOffset = axis; }
    void HideGun(bool visible);
    void gunViewZoom();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeBuilder<FPSController>& t);

  private:
    engine::Transform& lookTransform() const;
    static float ClampAngle(float angle, float min, float max);
};
