// The bullet camera's smooth follower: finding "Behind", and where it settles.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "shooting/SmoothFollow.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class Follower : public shottest::ShotWorld {};

TEST_F(Follower, SearchesForBehindSayingSoOnceAndSettlesBehindAndAboveIt) {
    auto* follower = engine_.CreateGameObject("FollowCamera")->AddComponent<SmoothFollow>();
    follower->distance = 3.f;
    follower->height = 1.f;
    // One capture spans the whole test, so the later count of 2 includes the message from this
    // first search.
    engine::LogCapture log;
    Frames(10);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "targetfinding"), 1);
    GameObject* behind = engine_.CreateGameObject("Behind");
    behind->transform().SetPosition({10, 2, 20});
    // A yaw of 90 degrees turns +Z into +X, so three units behind is x = 10 - 3 = 7 with z
    // unchanged, and one unit above is y = 2 + 1 = 3. Ten seconds of frames let the smoothing
    // settle.
    behind->transform().SetRotation(engine::Quat::Euler(0, 90, 0));  // facing +X
    Frames(600);
    const Vector3 at = follower->transform().position();
    EXPECT_NEAR(at.x, 7.f, 0.05f) << "three units behind along its heading";
    EXPECT_NEAR(at.z, 20.f, 0.05f);
    EXPECT_NEAR(at.y, 3.f, 0.05f);
    // The bound leaves room for a downward tilt: looking at the target from 3 back and 1 up gives
    // 3/√10, about 0.95.
    EXPECT_GT(glm::dot(follower->transform().forward(), Vector3(1, 0, 0)), 0.9f);
    engine::Destroy(behind);
    Frames(5);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "targetfinding"), 2)
        << "once more when the target has gone";
}

}  // namespace
