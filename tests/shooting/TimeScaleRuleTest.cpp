#include "state/TimeScaleRule.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "state/SceneHolds.hpp"

using engine::Time;
using timescale::Holder;

class TimeScaleRuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        timescale::Reset();
    }
    void TearDown() override {
        Time::Reset();
        timescale::Reset();
    }
};

TEST_F(TimeScaleRuleTest, HoldSetsTheScaleAndLastsUntilAnotherScaleIsWritten) {
    struct Case {
        Holder who;
        float scale;
    };
    for (Case c : {Case{Holder::LevelStart, 1e-7f}, Case{Holder::Pause, 0.001f},
                   Case{Holder::Result, 0.0001f}, Case{Holder::Death, 0.f}}) {
        timescale::Hold(c.who, c.scale);
        EXPECT_EQ(Time::timeScale, c.scale);
        EXPECT_TRUE(timescale::IsHeld());
        EXPECT_TRUE(timescale::IsHeldBy(c.who));
        // A resume that simply writes 1 ends the hold for good, even if the value comes back.
        Time::timeScale = 1.f;
        EXPECT_FALSE(timescale::IsHeld());
        Time::timeScale = c.scale;
        EXPECT_FALSE(timescale::IsHeld());
        Time::timeScale = 1.f;
    }
}

TEST_F(TimeScaleRuleTest, ReleaseEndsOnlyTheOwnersHold) {
    timescale::Hold(Holder::Death, 0.f);
    timescale::Hold(Holder::Result, 0.0001f);  // the failure panel after the death
    EXPECT_FALSE(timescale::IsHeldBy(Holder::Death));
    EXPECT_TRUE(timescale::IsHeldBy(Holder::Result));
    timescale::Release(Holder::Pause, 1.f);  // not a holder: still writes the new scale
    EXPECT_FALSE(timescale::IsHeld());

    timescale::Hold(Holder::Pause, 0.001f);
    timescale::Release(Holder::Pause);
    EXPECT_FALSE(timescale::IsHeld());
    EXPECT_EQ(Time::timeScale, 0.001f);
}

// A scene loaded over a result story or a pause starts at normal speed; a slow motion nobody
// holds (a followed shot) is not the scene's to end.
TEST_F(TimeScaleRuleTest, HoldsEndWithTheirScene) {
    engine::Engine engine;
    InstallSceneHolds(engine);
    struct Case {
        bool hold;
        float scale;
        float after;
    };
    for (Case c : {Case{true, 0.001f, 1.f}, Case{true, 0.f, 1.f}, Case{false, 0.3f, 0.3f}}) {
        engine::Scene& scene = engine.CreateScene("Range");
        if (c.hold)
            timescale::Hold(Holder::Result, c.scale);
        else
            Time::timeScale = c.scale;
        engine.UnloadScene(scene);
        EXPECT_EQ(Time::timeScale, c.after) << c.scale;
        EXPECT_FALSE(timescale::IsHeld());
    }
}
