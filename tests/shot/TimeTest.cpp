// The time controller: slow motion on request and the creep back up in real time.
#include <gtest/gtest.h>

#include "shooting/bulletDetector.hpp"
#include "shooting/follow.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::Time;

class TimeController : public shottest::ShotWorld {
  protected:
    // The fixture switches the controller off for the other tests; here its ramp is what is being
    // tested.
    TimeController() { time_->SetEnabled(true); }
};

// The physics step shrinks with the scale, 0.02 × 0.01 = 0.0002. The ramp then adds 1/300 per real
// second, giving about 0.01333; counted in scaled time the gain would be a hundred times smaller.
TEST_F(TimeController, SlowMotionSetsScaleAndStepThenCreepsUpInRealTime) {
    time_->DoSlowotion(0.01f, 300.f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.0002f);
    Frames(60);  // one real second
    EXPECT_NEAR(Time::timeScale, 0.01f + 1.f / 300.f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.0002f) << "the ramp leaves the physics step";
}

// A length of 0.5 means a rise of 2 per second, so an unlimited ramp would reach 2.45. The limit
// also pulls down: a scale of 1 is back at 0.5 after one frame.
TEST_F(TimeController, RampNeverPassesOneHalf) {
    time_->DoSlowotion(0.45f, 0.5f);
    Frames(60);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
    Time::timeScale = 1.f;
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f) << "the rifle's recovery is what brings back 1";
}

TEST_F(TimeController, AHeldScaleIsLeftAlone) {
    // The hold outlasts this test's objects; the next fixture's timescale::Reset() is what lifts
    // it.
    timescale::Hold(timescale::Holder::Pause, 0.001f);
    time_->DoSlowotion(0.3f, 400.f);
    Frames(120);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
}

TEST_F(TimeController, DetectorForwardsResetsAndCopiesItsFlag) {
    detector_->slowMotionNow(0.004f, 400.f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.004f);
    EXPECT_FLOAT_EQ(time_->slowDownFactor, 0.004f);
    detector_->TimeReset();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(time_->slowDownLength, 0.1f);
    detector_->folowChkSecond = true;
    detector_->chkFunction();
    EXPECT_TRUE(follow::followChk);
}

}  // namespace
