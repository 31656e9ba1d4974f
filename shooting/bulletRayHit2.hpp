#pragma once
// A followed bullet's last look-ahead: the first physics step with a target within 10 units
// sets time to 0.05, once per bullet.
#include "engine/core/Component.hpp"

class bulletRayHit2 : public engine::Behaviour {
  public:
    bool hitTarget = false;

    void HittingDetect();
    void FixedUpdate() override;
    static void Reflect(engine::TypeBuilder<bulletRayHit2>& t);
};
