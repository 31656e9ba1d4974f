#pragma once
// The time controller: slow motion on request, and time creeping back up afterwards (never
// beyond one half through this controller; full speed returns through the rifle). It leaves a
// held scale alone (state/TimeScaleRule.hpp) and runs its frame step before the rifle's.
#include "engine/core/Component.hpp"

class TimeManager : public engine::Behaviour {
  public:
    float slowDownFactor = 0.05f;  // the last time value asked for
    float slowDownLength = 2.f;    // real seconds for the scale to climb by 1

    // Time scale = timeValue at once; the physics step follows it (scale x 0.02 s).
    void DoSlowotion(float timeValue, float duration);
    void Update() override;
    static void Reflect(engine::TypeBuilder<TimeManager>& t);
};
