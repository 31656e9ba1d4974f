/*
 * Sets the global time scale on request and raises it a little each frame. DoSlowotion stores the
 * duration that Update then uses as its climb rate, so a later request replaces the earlier one's
 * rate.
 */
#include "shooting/TimeManager.hpp"

#include <algorithm>

#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "state/TimeScaleRule.hpp"

using engine::Time;

LONGSHOT_COMPONENT(TimeManager, engine::Behaviour)

void TimeManager::Reflect(engine::TypeBuilder<TimeManager>& t) {
    t.field("slowDownFactor", &TimeManager::slowDownFactor)
        .field("slowDownLength", &TimeManager::slowDownLength)
        .order(timescale::kTimeControllerOrder);
}

void TimeManager::DoSlowotion(float timeValue, float duration) {
    if (timescale::IsHeld()) return;  // a pause, a result panel or a death holds the scale
    slowDownFactor = timeValue;
    slowDownLength = duration;
    Time::timeScale = timeValue;
    // A scale of 0.05 gives a physics step of 0.001 s, so slow motion keeps its steps per real
    // second.
    Time::fixedDeltaTime = Time::timeScale * 0.02f;
}

void TimeManager::Update() {
    // A length of zero or less would break the division below.
    if (timescale::IsHeld() || Time::timeScale > 1.f || slowDownLength <= 0.f) return;
    // Unscaled time keeps the climb independent of the slowed clock: length 400 adds 0.0025 per
    // real second.
    const float next = Time::timeScale + Time::unscaledDeltaTime / slowDownLength;
    Time::timeScale = std::clamp(next, 0.000001f, 0.5f);
}
