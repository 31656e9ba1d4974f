/*
 * Steers the kit's action camera from the preset's flight callbacks. Shoot points it at the new
 * bullet, the two detection callbacks move it next to the bullet through Beside, and TargetHited
 * turns it to the impact point. Each override ends by calling the CameraPreset version, whether or
 * not there is a camera.
 */
#include "shooting/BulletFollower.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "kits/bullettime/ActionCamera.hpp"
#include "kits/bullettime/HitReceiver.hpp"

LONGSHOT_COMPONENT(BulletFollower, kits::CameraPreset)

void BulletFollower::Reflect(engine::TypeBuilder<BulletFollower>& t) {
    t.field("ZoomMulti", &BulletFollower::ZoomMulti);
}

void BulletFollower::Shoot(engine::GameObject& bullet) {
    if (kits::ActionCamera* cam = actionCamera()) {
        // FirstDetected acts only while InAction is clear, so a flag left from the previous shot
        // would make it pass over this one.
        cam->InAction = false;
        cam->ObjectLookAt = &bullet;
        cam->SetPosition(bullet.transform().position(), false);
    }
    CameraPreset::Shoot(bullet);
}

// Beside and behind the bullet, blended when a target had already been seen.
void BulletFollower::Beside(kits::ActionBullet& bullet) {
    // Not checked for null here: callers must have found the camera first, as both detection
    // callbacks do.
    kits::ActionCamera* cam = actionCamera();
    cam->ActionShot(2.f);
    cam->SlowMotion(0.015f, 10.f);
    cam->LengthMult = 0.2f;
    const engine::Transform& b = bullet.transform();
    cam->SetPosition(b.position() + b.right() * ZoomMulti - b.forward() * ZoomMulti, cam->Detected);
    cam->CameraOffset = engine::Vector3(1, 0, 0);
}

void BulletFollower::FirstDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                                   engine::Vector3 point) {
    // An action already under way keeps the camera; the base call below still happens.
    if (kits::ActionCamera* cam = actionCamera(); cam && !cam->InAction) {
        cam->ObjectLookAt = &bullet.gameObject();
        cam->FollowOn = true;
        Beside(bullet);
    }
    CameraPreset::FirstDetected(bullet, target, point);
}

void BulletFollower::TargetDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                                    engine::Vector3 point) {
    // After a hit the camera belongs to the impact point, so a later detection must not pull it
    // back to the bullet. Unlike FirstDetected, this looks at the target and not at the bullet.
    if (kits::ActionCamera* cam = actionCamera(); cam && !cam->HitTarget) {
        cam->FollowOn = true;
        cam->ObjectLookAt = &target.gameObject();
        Beside(bullet);
    }
    CameraPreset::TargetDetected(bullet, target, point);
}

void BulletFollower::TargetHited(kits::ActionBullet& bullet, kits::HitReceiver& target,
                                 engine::Vector3 point) {
    if (kits::ActionCamera* cam = actionCamera()) {
        cam->ActionShot(2.f);
        // No object is followed any more; the fixed impact point set below takes its place.
        cam->ObjectLookAt = nullptr;
        cam->SlowMotionImmediate(0.5f, 1.6f);
        cam->FollowOn = true;
        cam->LookAtPosition = point;
        cam->SetPositionDistance(point, true);
    }
    CameraPreset::TargetHited(bullet, target, point);
}
