// Tweens: timing in scaled and real time, replacement, cancelling, destroyed targets, delays.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {
namespace {

// Runs a real engine in fixed frames and checks what tweens do to transforms, setter functions and
// completion callbacks. The fixture installs the tween system before a test starts a tween, and
// creates one target object that most tests move or turn. A test starts its tweens, steps time
// with Run, then compares positions, callback flags or the live tween count. The last test builds
// its own engine without the tween system, to show that starting a tween there has no effect.
class TweenTest : public ::testing::Test {
  protected:
    TweenTest() {
        InstallTween(engine_);
        cam_ = engine_.CreateGameObject("FollowCam");
    }
    Transform& cam() { return cam_->transform(); }
    // A step of 0.25 s is exact in binary, so four frames add up to exactly 1 s and a test can
    // name the very frame in which a tween must end.
    void Run(int frames, double dt = 0.25) { engine_.RunFrames(frames, dt); }

    Engine engine_;
    GameObject* cam_ = nullptr;
};

TEST_F(TweenTest, EndsExactlyAtItsDuration) {
    int done = 0;
    Tween::Move(cam(), {4, 0, 0}, 1.f, Ease::Linear).OnComplete([&] { ++done; });
    Run(3);
    // Three frames make 0.75 s of a 1 s linear move to x = 4, so x is 3.
    EXPECT_NEAR(cam().position().x, 3.f, 1e-5f);
    EXPECT_EQ(done, 0);
    Run(1);
    // Compared without a tolerance: the last step has to land on the target itself, not on a
    // rounded interpolation near it.
    EXPECT_EQ(cam().position(), Vector3(4, 0, 0));
    EXPECT_EQ(done, 1);
    // Frames past the end show that the callback fires once and that the finished tween is gone
    // from the count.
    Run(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, EndsOnTimeAtSixtyFramesASecond) {
    bool done = false;
    Tween::Move(cam(), {1, 0, 0}, 0.5f).OnComplete([&] { done = true; });
    // 29 frames are about 0.483 s, short of 0.5 s. The 30th must finish the tween even though 1/60
    // has no exact binary value, so rounding may not cost an extra frame.
    Run(29, 1.0 / 60.0);
    EXPECT_FALSE(done);
    Run(1, 1.0 / 60.0);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, HalfTimeScaleTakesTwiceTheRealTime) {
    Time::timeScale = 0.5f;
    bool done = false;
    Tween::Move(cam(), {4, 0, 0}, 1.f, Ease::Linear).OnComplete([&] { done = true; });
    // Each frame adds 0.25 * 0.5 = 0.125 s of scaled time. Seven frames give 0.875 s and x = 3.5,
    // and the eighth reaches the full second.
    Run(7);
    EXPECT_FALSE(done);
    EXPECT_NEAR(cam().position().x, 3.5f, 1e-5f);
    Run(1);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTheGameIsPaused) {
    Time::timeScale = 0.f;
    bool scaledDone = false, realDone = false;
    GameObject* other = engine_.CreateGameObject("Panel");
    Tween::Move(other->transform(), {1, 0, 0}, 0.5f).OnComplete([&] { scaledDone = true; });
    Tween::Move(cam(), {1, 0, 0}, 0.5f).SetUnscaled().OnComplete([&] { realDone = true; });
    // Two frames are 0.5 s of real time, enough for the unscaled tween, while the scaled one
    // receives zero time and stays at its start.
    Run(2);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(other->transform().position(), Vector3(0));
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOneFromWhereItIs) {
    bool firstDone = false, secondDone = false;
    Tween::Move(cam(), {4, 0, 0}, 1.f, Ease::Linear).OnComplete([&] { firstDone = true; });
    Run(2);  // at x = 2
    // The target x equals the current x, so x must hold at 2 while y climbs. Had the new move
    // begun at the old start, x would be 1 halfway through.
    Tween::Move(cam(), {2, 4, 0}, 1.f, Ease::Linear).OnComplete([&] { secondDone = true; });
    Run(2);
    EXPECT_NEAR(cam().position().x, 2.f, 1e-5f);
    EXPECT_NEAR(cam().position().y, 2.f, 1e-5f);
    Run(4);
    // More than the first move's full second has passed by now, so its silence comes from being
    // replaced and not from lack of time.
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(cam().position(), Vector3(2, 4, 0));
}

TEST_F(TweenTest, MoveAndRotateRunTogether) {
    Tween::Move(cam(), {0, 0, 2}, 1.f);
    // A rotation does not replace a running move on the same transform; both reach their ends.
    Tween::Rotate(cam(), Vector3(0, 90, 0), 1.f);
    Run(4);
    EXPECT_EQ(cam().position(), Vector3(0, 0, 2));
    EXPECT_NEAR(Quat::Angle(cam().rotation(), Quat::Euler(0, 90, 0)), 0.f, 0.01f);
}

TEST_F(TweenTest, LookAtReplacesRotateAndEndsFacingThePoint) {
    bool rotateDone = false;
    Tween::Rotate(cam(), Vector3(0, 180, 0), 1.f).OnComplete([&] { rotateDone = true; });
    Run(1);
    // Starts 0.25 s into the turn. From the origin the point lies along +x, which is the direction
    // checked below.
    Tween::LookAt(cam(), {5, 0, 0}, 0.5f, Ease::InOutSine);
    Run(2);
    EXPECT_NEAR(Vec3::Angle(cam().forward(), {1, 0, 0}), 0.f, 0.05f);
    // Carries on past the 1 s the replaced rotation would have needed, so a late callback would
    // show up.
    Run(4);
    EXPECT_FALSE(rotateDone);
}

TEST_F(TweenTest, LocalMoveUsesTheParentSpace) {
    GameObject* rig = engine_.CreateGameObject("Rig");
    // The parent's offset separates the two spaces: local (0, -1, 0) is world (10, -1, 0).
    rig->transform().SetPosition({10, 0, 0});
    GameObject* gun = engine_.CreateGameObject("Gun", &rig->transform());
    Tween::Move(gun->transform(), {0, -1, 0}, 0.5f, Ease::OutQuad, /*local=*/true);
    Run(2);
    EXPECT_EQ(gun->transform().localPosition(), Vector3(0, -1, 0));
    EXPECT_EQ(gun->transform().position(), Vector3(10, -1, 0));
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheLeftoverCounts) {
    bool done = false;
    Tween::Move(cam(), {1, 0, 0}, 0.5f, Ease::Linear).SetDelay(0.375f).OnComplete([&] {
        done = true;
    });
    Run(1);
    EXPECT_EQ(cam().position(), Vector3(0));
    Run(1);  // 0.125 s past the delay
    // 0.5 s elapsed less the 0.375 s delay leaves 0.125 s, a quarter of the 0.5 s duration.
    // Dropping the leftover would leave x at 0 here.
    EXPECT_NEAR(cam().position().x, 0.25f, 1e-5f);
    Run(1);
    EXPECT_NEAR(cam().position().x, 0.75f, 1e-5f);
    EXPECT_FALSE(done);
    Run(1);  // 0.875 s in all
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, TweensOfADestroyedTransformDropSilently) {
    bool done = false;
    Tween::Move(cam(), {1, 0, 0}, 1.f).OnComplete([&] { done = true; });
    Run(1);
    engine_.DestroyImmediate(cam_);
    // Five more frames would have completed the 1 s move, so the callback was dropped together
    // with the target.
    Run(5);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, CancelStopsEveryTweenOfTheTransformOnly) {
    GameObject* other = engine_.CreateGameObject("Other");
    bool done = false;
    Tween::Move(cam(), {1, 0, 0}, 0.5f).OnComplete([&] { done = true; });
    Tween::Rotate(cam(), Vector3(0, 45, 0), 0.5f);
    Tween::Move(other->transform(), {1, 0, 0}, 0.5f);
    Run(1);
    EXPECT_TRUE(Tween::IsTweening(cam()));
    Tween::Cancel(cam());
    EXPECT_FALSE(Tween::IsTweening(cam()));
    const Vector3 stoppedAt = cam().position();
    // Long enough for the cancelled tweens to have finished, and for the other object's move to
    // reach its end.
    Run(3);
    EXPECT_FALSE(done);
    EXPECT_EQ(cam().position(), stoppedAt);
    EXPECT_EQ(other->transform().position(), Vector3(1, 0, 0));
}

TEST_F(TweenTest, ValueTweenCallsItsSetterAndCanChainFromOnComplete) {
    std::vector<float> seen;
    TweenHandle first;
    first = Tween::Value(0.f, 1.f, 0.5f, [&](float v) { seen.push_back(v); }).OnComplete([&] {
        Tween::Value(1.f, 0.f, 0.25f, [&](float v) { seen.push_back(v); });
    });
    EXPECT_TRUE(first.active());
    Run(3);
    EXPECT_FALSE(first.active());
    // The setter first runs after a frame has passed, so there is no leading 0. Frame one gives
    // 0.5 and frame two gives 1 and starts the second tween, which takes its whole 0.25 s in frame
    // three and reports 0.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.f, 0.f}));
}

TEST_F(TweenTest, ValueTweenDropsWithItsOwner) {
    int calls = 0;
    GameObject* label = engine_.CreateGameObject("Label");
    // A value tween has no transform of its own, so the owner decides how long it lives. The one
    // call counted below comes from the frame before the owner is destroyed.
    Tween::Value(0.f, 1.f, 1.f, [&](float) { ++calls; }).SetOwner(*label);
    Run(1);
    engine_.DestroyImmediate(label);
    Run(3);
    EXPECT_EQ(calls, 1);
}

TEST(TweenWithoutSystem, StartingATweenDoesNothing) {
    Engine engine;
    GameObject* go = engine.CreateGameObject("A");
    // Chained calls on the inactive handle must still work, so callers need not check whether the
    // system is installed.
    TweenHandle h = Tween::Move(go->transform(), {1, 0, 0}, 0.1f).SetDelay(1.f).OnComplete([] {});
    EXPECT_FALSE(h.active());
    engine.RunFrames(3, 0.25);
    EXPECT_EQ(go->transform().position(), Vector3(0));
}

}  // namespace
}  // namespace engine
