/*
 * Counts the level time down and ends the level at zero. Awake sets the starting value and takes
 * the time scale hold, which TypingText releases when it shows the briefing. Update then runs only
 * between GameStarted and timeOver, two flags shared through GlobalScripts.
 */
#include "level/Timer.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "state/GlobalScripts.hpp"
#include "state/TimeScaleRule.hpp"

LONGSHOT_COMPONENT(Timer, engine::Behaviour)

void Timer::Reflect(engine::TypeBuilder<Timer>& t) {
    t.field("timerText", &Timer::timerText)
        .field("time", &Timer::time)
        .field("Timeup", &Timer::Timeup)
        .field("minutes", &Timer::minutes)
        .field("seconds", &Timer::seconds);
}

void Timer::Awake() {
    // Replaces a value loaded from the scene, so a level's own limit has to be written after this.
    time = 300.f;
    timemanager = this;
    timescale::Hold(timescale::Holder::LevelStart, kLevelStartScale);
}

std::string Timer::MinutesText(float t) {
    return std::to_string(static_cast<int>(t) / 60);
}

std::string Timer::SecondsText(float t) {
    // Fixed point without decimals rounds halves away from zero; 59.6 reads "60" (the minutes
    // come from truncation), as the label always has.
    const double rest = std::fmod(static_cast<double>(t), 60.0);
    // Halves move away from zero: 2.5 gives 3.
    const double rounded = rest < 0 ? -std::floor(-rest + 0.5) : std::floor(rest + 0.5);
    return std::to_string(static_cast<long long>(rounded));
}

void Timer::Update() {
    if (GlobalScripts::timeOver || !GlobalScripts::GameStarted) return;
    minutes = MinutesText(time);
    seconds = SecondsText(time);
    // Written before the subtraction, so the label shows the time left at the start of the frame.
    if (timerText) timerText->text = minutes + ":" + seconds;
    time -= engine::Time::deltaTime;
    if (time < 10.f && timerText) timerText->color = engine::Color(1.f, 0.f, 0.f, 1.f);
    if (time <= 0.f && !GlobalScripts::timeOver) {
        // Raised first, so later frames return at the top and Level_Failed is sent once.
        GlobalScripts::timeOver = true;
        if (Timeup) Timeup->SetActive(true);
        if (GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get())
            hud->SendMessage("Level_Failed");
    }
}
