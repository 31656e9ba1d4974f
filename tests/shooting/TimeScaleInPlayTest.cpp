// The time-scale rule in a running rig: the time controller and the rifle in every frame.
#include "RigFixture.hpp"

#include "state/TimeScaleRule.hpp"

namespace rigtest {
namespace {

TEST_F(RigTest, NormalPlayEndsEveryFrameAtOne) {
    AddRifle("Rifle");
    Begin();
    for (int i = 0; i < 30; ++i) {
        Run(1);
        // An assert inside the loop stops at the first bad frame and names it.
        ASSERT_FLOAT_EQ(Time::timeScale, 1.f) << "frame " << i;
    }
}

TEST_F(RigTest, AFollowedShotsSlowMotionEndsInTheFirstFrameWithoutABullet) {
    Gun* gun = AddRifle("Rifle");
    Begin();
    // A plain object is enough: the rifle counts as having a shot in flight for as long as this
    // reference is alive.
    gun->bullet = engine_.CreateGameObject("InFlight");
    timeManager_->DoSlowotion(0.01f, 300.f);
    Run(10);
    EXPECT_LT(Time::timeScale, 0.02f);
    engine_.Destroy(gun->bullet.get());
    // Destroy takes effect at the end of the frame, so the rifle still sees a bullet during it,
    // and the recovery comes one frame later.
    Run(1);  // gone at the end of this frame
    EXPECT_LT(Time::timeScale, 0.02f);
    Run(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST_F(RigTest, HeldScalesStayWithTheRifleActiveAndNoBullet) {
    Gun* gun = AddRifle("Rifle");
    Begin();
    ASSERT_TRUE(gun->Active);
    struct Case {
        timescale::Holder who;
        float scale;
    };
    for (Case c :
         {Case{timescale::Holder::Pause, 0.001f}, Case{timescale::Holder::Result, 0.0001f},
          Case{timescale::Holder::Death, 0.f}, Case{timescale::Holder::LevelStart, 1e-7f}}) {
        timescale::Hold(c.who, c.scale);
        for (int i = 0; i < 300; ++i) {
            Run(1);
            // Compared exactly over 300 frames, five seconds, so even a slight drift by the rifle
            // or the time controller fails.
            ASSERT_EQ(Time::timeScale, c.scale) << "frame " << i;
        }
        timescale::Release(c.who, 1.f);
        // After the release, one frame is enough to be back at 1.
        Run(1);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    }
}

TEST_F(RigTest, WithoutATimeControllerTheRifleStillRecovers) {
    Gun* gun = AddRifle("Rifle");
    gun->time = nullptr;
    Begin();
    // No holder owns this slow scale and no bullet is in flight, so the rifle alone must restore
    // both values within one frame. The fixed step is scaled to match: 0.02 * 0.01 = 0.0002.
    Time::timeScale = 0.01f;
    Time::fixedDeltaTime = 0.0002f;
    Run(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

}  // namespace
}  // namespace rigtest
