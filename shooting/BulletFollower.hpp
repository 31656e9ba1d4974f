#pragma once
// A camera preset that films the flight with the kit's action camera: beside and behind the
// bullet while a target lies ahead, then back from the impact point.
#include "kits/bullettime/CameraPreset.hpp"

class BulletFollower : public kits::CameraPreset {
  public:
    float ZoomMulti = 1.f;  // how far beside and behind the bullet the camera goes

    void Shoot(engine::GameObject& bullet) override;
    void FirstDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                       engine::Vector3 point) override;
    void TargetDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                        engine::Vector3 point) override;
    void TargetHited(kits::ActionBullet& bullet, kits::HitReceiver& target,
                     engine::Vector3 point) override;
    static void Reflect(engine::TypeBuilder<BulletFollower>& t);

  private:
    void Beside(kits::ActionBullet& bullet);
};
