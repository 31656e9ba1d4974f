#pragma once
// The level countdown: minutes and seconds on the HUD while the level is in play, red in the
// last ten seconds, and at zero the time-up object and a failed level. Creating it freezes the
// scene (a hold of 1e-7) until the briefing starts typing.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class GameObject;
}

class Timer : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> timerText;
    float time = 300.f;  // seconds left; the level controller overwrites it
    engine::Ref<engine::GameObject> Timeup;
    std::string minutes;
    std::string seconds;
    static inline engine::Ref<Timer> timemanager;

    // The frozen scale of a loading level (not 0, so routines still see time pass).
    static constexpr float kLevelStartScale = 0.0000001f;

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<Timer>& t);

    // "2:5" for 125 s: whole minutes, then the remaining seconds rounded, no leading zero.
    static std::string MinutesText(float time);
    static std::string SecondsText(float time);
};
