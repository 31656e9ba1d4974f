#pragma once
// The scene's access point for the shot: the bullet's components and the rifle reach the time
// controller through it, and it sets up the camera preset bullets report to.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "kits/bullettime/CameraPreset.hpp"
#include "shooting/TimeManager.hpp"

class bulletDetector : public engine::Behaviour {
  public:
    engine::Ref<kits::CameraPreset> ActionPresets;
    engine::Ref<TimeManager> time;
    bool folowChkSecond = false;
    static inline engine::Ref<bulletDetector> instance;

    void slowMotionNow(float timeValue, float duration);
    void TimeReset();
    void chkFunction();

    void Start() override;
    static void Reflect(engine::TypeBuilder<bulletDetector>& t);
};
