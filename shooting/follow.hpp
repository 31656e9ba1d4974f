#pragma once
// The follow preset: a target reported ahead of the bullet means the bullet camera follows the
// flight. Holds the flag that tells the rifle and the bullet's components so.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "kits/bullettime/CameraPreset.hpp"

class follow : public kits::CameraPreset {
  public:
    // The camera is following a bullet towards a detected target.
    static inline bool followChk = false;

    void FirstDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                       engine::Vector3 point) override;
    void TargetDetected(kits::ActionBullet& bullet, kits::HitReceiver& target,
                        engine::Vector3 point) override;
    static void Reflect(engine::TypeBuilder<follow>& t);
};
