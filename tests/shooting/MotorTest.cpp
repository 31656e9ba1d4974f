// The character motor on a character controller: walking speed by direction, boost, gravity
// and a jump to its height.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "kits/motor/CharacterMotor.hpp"

namespace {

using namespace engine;

// The ground box is 1 high and centred at -0.5, which puts its top at y = 0. The walker starts
// with its centre at 1.2 and has one second to drop the 0.3 to where it stands.
class Motor : public ::testing::Test {
  protected:
    Motor() {
        PhysicsSystem::Ensure();
        GameObject* ground = engine_.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
        body_ = engine_.CreateGameObject("Walker");
        body_->transform().SetPosition({0, 1.2f, 0});
        auto* cc = body_->AddComponent<CharacterController>();
        cc->height = 1.8f;
        cc->radius = 0.35f;
        motor_ = body_->AddComponent<kits::CharacterMotor>();
        engine_.RunFrames(60, 1.0 / 60);  // settle on the ground
    }
    Vector3 pos() const { return body_->transform().position(); }
    Engine engine_;
    GameObject* body_ = nullptr;
    kits::CharacterMotor* motor_ = nullptr;
};

TEST_F(Motor, FallsToTheGroundAndStands) {
    EXPECT_TRUE(motor_->grounded());
    // A controller 1.8 high rests with its centre half of that, 0.9, above the ground.
    EXPECT_NEAR(pos().y, 0.9f, 0.05f);
    EXPECT_NEAR(glm::length(motor_->velocity()), 0.f, 1e-3f);
}

TEST_F(Motor, WalksAtTheTopSpeedOfEachDirection) {
    struct Case {
        Vector3 dir;
        float boost;
        float speed;
    };
    // Full speed is 4 forward, 3.5 sideways and 3 backward. Half a push gives half the speed, and
    // the boost multiplies it: 4 * 1.4 = 5.6.
    for (Case c :
         {Case{{0, 0, 1}, 1.f, 4.f}, Case{{1, 0, 0}, 1.f, 3.5f}, Case{{0, 0, -1}, 1.f, 3.f},
          Case{{0, 0, 0.5f}, 1.f, 2.f}, Case{{0, 0, 1}, 1.4f, 5.6f}}) {
        motor_->inputMoveDirection = c.dir;
        motor_->boostMult = c.boost;
        engine_.RunFrames(60, 1.0 / 60);  // up to speed
        const Vector3 before = pos();
        // Exactly one second is measured, so the distance covered equals the speed. The second
        // before it absorbs the change from the last case's direction.
        engine_.RunFrames(60, 1.0 / 60);
        const Vector3 moved = pos() - before;
        EXPECT_NEAR(glm::length(Vector3(moved.x, 0, moved.z)), c.speed, 0.1f) << c.speed;
        EXPECT_NEAR(glm::length(motor_->velocity()), c.speed, 0.1f);
        EXPECT_TRUE(motor_->grounded());
    }
}

TEST_F(Motor, JumpsToItsHeightOncePerPress) {
    const float ground = pos().y;
    motor_->inputJump = true;
    float top = ground;
    // The button stays down for these 1.5 seconds, long enough to rise and land again. The top is
    // sampled once per frame, hence the loose tolerance.
    for (int i = 0; i < 90; ++i) {
        engine_.RunFrames(1, 1.0 / 60);
        top = std::max(top, pos().y);
    }
    EXPECT_NEAR(top - ground, motor_->jumpHeight, 0.1f);
    EXPECT_TRUE(motor_->grounded());
    // Still held: no second jump until it is let go and pressed again.
    engine_.RunFrames(30, 1.0 / 60);
    EXPECT_NEAR(pos().y, ground, 0.02f);
    motor_->inputJump = false;
    // The motor needs a frame with the button up to notice the release; setting it false and true
    // between two frames would go unseen.
    engine_.RunFrames(1, 1.0 / 60);
    motor_->inputJump = true;
    engine_.RunFrames(10, 1.0 / 60);
    EXPECT_GT(pos().y, ground + 0.3f);
}

}  // namespace
