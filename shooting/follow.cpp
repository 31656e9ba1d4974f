/*
 * Raises the shared follow flag on either target report, then hands the report to the base preset.
 * The flag goes up first, so whatever the base call runs already sees it.
 */
#include "shooting/follow.hpp"

#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(follow, kits::CameraPreset)

void follow::Reflect(engine::TypeBuilder<follow>&) {}

void follow::FirstDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                           engine::Vector3 point) {
    followChk = true;
    CameraPreset::FirstDetected(bullet, target, point);
}

void follow::TargetDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                            engine::Vector3 point) {
    followChk = true;
    CameraPreset::TargetDetected(bullet, target, point);
}
