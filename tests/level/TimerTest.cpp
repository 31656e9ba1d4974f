// The level countdown on a label of its own: the text, the red last ten seconds, the time-out
// that fails the level once, and a countdown that waits for the level to be in play.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "level/Timer.hpp"
#include "state/GameStatics.hpp"
#include "state/GlobalScripts.hpp"
#include "state/TimeScaleRule.hpp"

namespace {

// Builds a timer with a label and a time-out sign but no scene, then puts the game in play so that
// a test only has to set the time and run frames.
class Countdown : public ::testing::Test {
  protected:
    Countdown() {
        ResetGameStatics();
        timescale::Reset();
        engine::GameObject* go = engine_.CreateGameObject("Clock");
        label_ = engine_.CreateGameObject("TimerText")->AddComponent<engine::ui::Text>();
        label_->color = engine::Color(1, 1, 1, 1);
        timeup_ = engine_.CreateGameObject("Timeup");
        timeup_->SetActive(false);
        // Adding the timer freezes the time scale, so the release below has to come after it; the
        // other way round the clock would hardly move.
        timer_ = go->AddComponent<Timer>();
        timer_->timerText = label_;
        timer_->Timeup = timeup_;
        engine::Time::timeScale = 1.f;  // the briefing's release of the level-start freeze
        GlobalScripts::GameStarted = true;
    }
    ~Countdown() override {
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
    }
    // One frame whose scaled time is exactly `dt`.
    void Frame(float dt) { engine_.RunFrames(1, dt); }
    // The label starts out white, with green at 1, so green at 0 tells the two colours apart.
    bool Red() const { return label_->color.g == 0.f && label_->color.r == 1.f; }

    engine::Engine engine_;
    Timer* timer_ = nullptr;
    engine::ui::Text* label_ = nullptr;
    engine::GameObject* timeup_ = nullptr;
};

// A second timer is made because the fixture has already undone the freeze of its own. The newest
// timer becomes the shared one.
TEST_F(Countdown, CreatingItFreezesTheSceneAndSetsFiveMinutes) {
    engine::GameObject* go = engine_.CreateGameObject("Another");
    Timer* fresh = go->AddComponent<Timer>();
    EXPECT_FLOAT_EQ(fresh->time, 300.f);
    EXPECT_EQ(Timer::timemanager.get(), fresh);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0000001f);
    EXPECT_TRUE(timescale::IsHeldBy(timescale::Holder::LevelStart));
}

struct LabelCase {
    float time;
    const char* text;
};

class LabelText : public Countdown, public ::testing::WithParamInterface<LabelCase> {};

// The text shows the time before the frame is taken off: 120 reads "2:0", while 120 less a
// sixtieth would read "1:60". For 119.6 the minutes truncate to 1 and the remaining 59.6 seconds
// round to 60.
TEST_P(LabelText, ShowsWholeMinutesAndRoundedSecondsWithoutLeadingZeros) {
    timer_->time = GetParam().time;
    Frame(1.f / 60.f);
    EXPECT_EQ(label_->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, LabelText,
                         ::testing::Values(LabelCase{125.f, "2:5"}, LabelCase{120.f, "2:0"},
                                           LabelCase{59.4f, "0:59"}, LabelCase{9.99f, "0:10"},
                                           LabelCase{0.4f, "0:0"}, LabelCase{3599.f, "59:59"},
                                           // the seconds round, the minutes truncate
                                           LabelCase{119.6f, "1:60"}));

struct RedCase {
    float before;
    float dt;
    bool red;
};

class RedLabel : public Countdown, public ::testing::WithParamInterface<RedCase> {};

// Unlike the text, the colour goes by the time left after the frame.
TEST_P(RedLabel, TurnsRedOnlyBelowTenSeconds) {
    timer_->time = GetParam().before;
    Frame(GetParam().dt);
    EXPECT_EQ(Red(), GetParam().red) << "after " << timer_->time;
}

// 10.0625 less 0.0625 is exactly 10 in binary floats, so the edge itself is tested and stays not
// red. The first case ends at about 9.99 and turns red; the last starts there and needs no time to
// pass.
INSTANTIATE_TEST_SUITE_P(Edges, RedLabel,
                         ::testing::Values(RedCase{9.99f + 0.0625f, 0.0625f, true},
                                           RedCase{10.0625f, 0.0625f, false},  // exactly 10 after
                                           RedCase{10.5f, 0.25f, false},
                                           RedCase{9.99f, 0.f, true}));

// 0.01 less 0.03 goes below zero, so the time is only required to be at most 0. The second frame
// then shows that the clock no longer runs.
TEST_F(Countdown, RunsOutOnceInTheFrameThatCrossesZeroShowingTheEarlierValue) {
    timer_->time = 0.01f;
    Frame(0.03f);
    EXPECT_EQ(label_->text, "0:0");
    EXPECT_LE(timer_->time, 0.f);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(timeup_->activeSelf());
    // The timer never restarts: a later frame changes nothing.
    const float stopped = timer_->time;
    Frame(0.25f);
    EXPECT_FLOAT_EQ(timer_->time, stopped);
}

// Follows one clock through three states: 90 stays 90 with no text before the start, drops to
// 89.75 in play, and stays there once the level is over. The time-out sign stays hidden because
// the time did not run out.
TEST_F(Countdown, WaitsUntilTheLevelIsInPlayAndStopsWhenItIsDecided) {
    GlobalScripts::GameStarted = false;
    timer_->time = 90.f;
    Frame(0.25f);
    EXPECT_FLOAT_EQ(timer_->time, 90.f);
    EXPECT_TRUE(label_->text.empty());
    GlobalScripts::GameStarted = true;
    Frame(0.25f);
    EXPECT_FLOAT_EQ(timer_->time, 89.75f);
    GlobalScripts::timeOver = true;  // completed with time left
    Frame(0.25f);
    EXPECT_FLOAT_EQ(timer_->time, 89.75f);
    EXPECT_EQ(label_->text, "1:30");
    EXPECT_FALSE(timeup_->activeSelf());
}

TEST_F(Countdown, SlowMotionSlowsTheClock) {
    timer_->time = 50.f;
    engine::Time::timeScale = 0.01f;
    engine_.RunFrames(1, 0.1);
    // A frame of 0.1 at scale 0.01 takes off 0.001. The tolerance is a tenth of that, so a clock
    // that stood still would fail.
    EXPECT_NEAR(timer_->time, 50.f - 0.001f, 1e-4f);
}

}  // namespace
