#pragma once
// A followed bullet's middle look-ahead: a target within 40 units holds time at 0.01.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class bulletRayHit1 : public engine::Behaviour {
  public:
    bool runningDetect = false;
    static inline engine::Ref<bulletRayHit1> instance;

    void RunningDetected();
    void Start() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeBuilder<bulletRayHit1>& t);
};
