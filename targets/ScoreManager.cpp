/*
 * Keeps the running score and draws the board. AddScore works out the award, adds it to the total
 * and opens the display of the latest kill by setting `showdistance` and the time; Update closes
 * that display, and OnGUI draws it below the score and best distance while it is open.
 */
#include "targets/ScoreManager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Application.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/GUI.hpp"

LONGSHOT_COMPONENT(ScoreManager, engine::Behaviour)

void ScoreManager::Reflect(engine::TypeBuilder<ScoreManager>& t) {
    t.field("skin", &ScoreManager::skin)
        .field("Score", &ScoreManager::Score)
        .field("BestDistance", &ScoreManager::BestDistance);
}

int ScoreManager::DistanceFactor(float distance) {
    // Tested from the farthest down with strict limits, so exactly 500 still gives 1.
    if (distance > 1500.f) return 10;
    if (distance > 1000.f) return 5;
    if (distance > 500.f) return 2;
    return 1;
}

void ScoreManager::Start() {
    // BestDistance is not reset here and keeps the value it has.
    Score = 0;
}

void ScoreManager::AddScore(int score, float distance) {
    // Each full 10 units adds the score once more: a score of 10 at 620 units gives (62 + 1) * 10
    // * 2 = 1260.
    const long long plus = (static_cast<long long>(std::trunc(distance * 0.1f)) + 1) * score *
                           DistanceFactor(distance);
    // The award is clamped before it is added, and the sum is made in 64 bits, so the total stops
    // at the int limits instead of wrapping.
    scorePlus = static_cast<int>(std::clamp<long long>(plus, INT32_MIN, INT32_MAX));
    Score = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(Score) + scorePlus, INT32_MIN, INT32_MAX));
    lastestDistance = distance;
    if (BestDistance < distance) BestDistance = distance;
    showdistance = true;
    timeTemp = engine::Time::time;
}

void ScoreManager::Update() {
    if (showdistance && engine::Time::time >= timeTemp + 3.f) showdistance = false;
}

void ScoreManager::OnGUI() {
    engine::GUIStyle style;
    style.font = skin;
    style.textColor = engine::Color::black();
    style.alignment = engine::TextAnchor::MiddleLeft;
    style.fontSize = 35;
    engine::GUI::Label({20, 20, 300, 40}, fmt::format("SCORE {}", Score), style);
    style.fontSize = 20;
    engine::GUI::Label({20, 60, 300, 40},
                       fmt::format("BEST {} M.", static_cast<long long>(std::floor(BestDistance))),
                       style);
    if (!showdistance) return;
    style.fontSize = 35;
    style.alignment = engine::TextAnchor::MiddleCenter;
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    engine::GUI::Label(
        {w / 2 - 150, h / 2 - 50, 300, 100},
        fmt::format("{} M.\n+{}", static_cast<long long>(std::floor(lastestDistance)), scorePlus),
        style);
}
