/*
 * Turns what a bullet reports into state on the scene's action camera: a detected target becomes
 * the object to look at, an impact the position to look at. Both detection callbacks share
 * BaseDetected, and the base reactions write nothing unless Initialize has supplied a detector and
 * found a camera.
 */
#include "kits/bullettime/CameraPreset.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "kits/bullettime/ActionCamera.hpp"
#include "kits/bullettime/HitReceiver.hpp"

namespace kits {

LONGSHOT_COMPONENT(CameraPreset, engine::Behaviour)

void CameraPreset::Reflect(engine::TypeBuilder<CameraPreset>&) {}

void CameraPreset::Initialize(engine::GameObject* detector) {
    actionCamera_ = ActionCamera::Current();
    detector_ = detector;
}

ActionCamera* CameraPreset::actionCamera() const {
    return actionCamera_.get();
}

bool CameraPreset::initialized() const {
    // Judges by the detector alone, so this can be true while actionCamera() returns null.
    return static_cast<bool>(detector_);
}

void CameraPreset::Shoot(engine::GameObject&) {}

void CameraPreset::FirstDetected(ActionBullet&, HitReceiver& target, engine::Vector3) {
    BaseDetected(target);
}

void CameraPreset::TargetDetected(ActionBullet&, HitReceiver& target, engine::Vector3) {
    BaseDetected(target);
}

void CameraPreset::TargetHited(ActionBullet&, HitReceiver&, engine::Vector3 point) {
    BaseHited(point);
}

void CameraPreset::BaseDetected(HitReceiver& target) {
    ActionCamera* cam = actionCamera_.get();
    if (!cam || !detector_) return;
    cam->Detected = true;
    engine::GameObject* root = target.RootObject.get();
    // A receiver without a root is looked at itself, so the camera still gets an object.
    cam->ObjectLookAt = root ? root : &target.gameObject();
}

void CameraPreset::BaseHited(engine::Vector3 point) {
    ActionCamera* cam = actionCamera_.get();
    if (!cam || !detector_) return;
    cam->HitTarget = true;
    cam->LookAtPosition = point;
}

}  // namespace kits
