/*
 * Drives a capsule character by hand against a bare physics world, with no game objects or frame
 * loop in between. A test places its boxes, spawns the character just above the floor and lets it
 * settle, then applies small displacements and checks position, grounding, collision flags and
 * velocity. Nothing pulls the character down by itself, so the moves carry their own downward part
 * where a test wants one. The world belongs to the fixture and the characters are locals of the
 * test bodies, so the world outlives them.
 */
#include "engine/physics/CapsuleCharacter.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
// Positions are capsule centres, so this is the 0.9 between a character's position and its feet.
constexpr float kHalf = kHeight / 2.0f;

class Walker : public ::testing::Test {
  protected:
    PhysicsWorld world;

    // Takes half extents: Ground() below passes 50, 0.5 and 50 for a slab 100 x 1 x 100, whose
    // centre at y = -0.5 puts the top at 0.
    BodyId Box(glm::vec3 at, glm::vec3 half, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        BodyDesc d;
        d.shapes = {{world.CreateBox(half), {}}};
        d.pose = {at, rotation};
        return world.CreateBody(d);
    }
    void Ground() { Box({0, -0.5f, 0}, {50, 0.5f, 50}); }

    std::unique_ptr<CapsuleCharacter> Spawn(glm::vec3 feet, float stepOffset = 0.3f) {
        CharacterDesc d;
        d.position = feet + glm::vec3(0, kHalf + 0.05f, 0);
        d.radius = kRadius;
        d.height = kHeight;
        d.stepOffset = stepOffset;
        auto c = std::make_unique<CapsuleCharacter>(world, d);
        // The capsule starts 0.05 above the given feet position, and a move of 0.2 down is more
        // than enough to close that gap. Tests rely on this to find the character grounded
        // straight after spawning.
        c->Move({0, -0.2f, 0}, 1.0f / 60.0f);  // settle on the ground
        return c;
    }
    static float Feet(const CapsuleCharacter& c) { return c.Position().y - kHalf; }
};

}  // namespace

TEST_F(Walker, StandsWalksAndReportsVelocity) {
    Ground();
    auto c = Spawn({0, 0, 0});
    EXPECT_TRUE(c->IsGrounded());
    EXPECT_NEAR(Feet(*c), 0.0f, 0.03f);
    const unsigned flags = c->Move({0.1f, 0, 0.05f}, 0.02f);
    EXPECT_TRUE(flags & CollidedBelow);
    EXPECT_TRUE(c->IsGrounded());
    EXPECT_NEAR(c->Position().x, 0.1f, 1e-4f);
    EXPECT_NEAR(c->Position().z, 0.05f, 1e-4f);
    // The displacement of 0.1 divided by the 0.02 seconds of the move.
    EXPECT_NEAR(c->Velocity().x, 5.0f, 0.01f);
    EXPECT_NEAR(c->Velocity().y, 0.0f, 0.5f);
    // Standing still stays grounded; a jump leaves the ground, gravity brings it back.
    c->Move({0, 0, 0}, 0.02f);
    EXPECT_TRUE(c->IsGrounded());
    c->Move({0, 0.5f, 0}, 0.02f);
    EXPECT_FALSE(c->IsGrounded());
    EXPECT_NEAR(Feet(*c), 0.5f, 0.03f);
    // Ten moves of 0.1 cover twice the height of the jump, and the limit ends the loop even if the
    // ground is never reached.
    for (int i = 0; i < 10 && !c->IsGrounded(); ++i) c->Move({0, -0.1f, 0}, 0.02f);
    EXPECT_TRUE(c->IsGrounded());
    EXPECT_NEAR(Feet(*c), 0.0f, 0.03f);
}

TEST_F(Walker, StaysGroundedWalkingUpAndDownATwentyDegreeSlope) {
    const float angle = glm::radians(20.0f);
    // A slab rising towards +X; its top surface passes through the origin.
    const glm::quat tilt = glm::angleAxis(angle, glm::vec3(0, 0, 1));
    // The centre is shifted by half the thickness along the slab's own tilted axis, not straight
    // down, which is what brings the top surface through the origin.
    Box(tilt * glm::vec3(0, -0.5f, 0), {30, 0.5f, 5}, tilt);
    auto surface = [&](float x) { return x * std::tan(angle); };
    auto c = Spawn({-10, surface(-10), 0});
    ASSERT_TRUE(c->IsGrounded());
    for (int i = 0; i < 150; ++i) {  // up 15 units
        c->Move({0.1f, -0.01f, 0}, 1.0f / 60.0f);
        ASSERT_TRUE(c->IsGrounded()) << "up, move " << i;
    }
    EXPECT_NEAR(c->Position().x, 5.0f, 0.05f);
    // On a slope the capsule rests on its rounded bottom, a little above the surface at its axis.
    const float restOnSlope = kRadius / std::cos(angle) - kRadius;
    EXPECT_NEAR(Feet(*c), surface(c->Position().x) + restOnSlope, 0.03f);
    for (int i = 0; i < 150; ++i) {  // and back down, with no gravity in the move at all
        // The surface drops about 0.036 over each of these moves, so a purely horizontal
        // displacement would leave the character in the air unless it is drawn down to the ground.
        c->Move({-0.1f, 0, 0}, 1.0f / 60.0f);
        ASSERT_TRUE(c->IsGrounded()) << "down, move " << i;
    }
    EXPECT_NEAR(c->Position().x, -10.0f, 0.05f);
    EXPECT_NEAR(Feet(*c), surface(c->Position().x) + restOnSlope, 0.03f);
}

TEST_F(Walker, DoesNotClimbASlopeSteeperThanTheLimit) {
    Ground();
    const float angle = glm::radians(60.0f);
    const glm::quat tilt = glm::angleAxis(angle, glm::vec3(0, 0, 1));
    // Rises from x = 2 towards +X.
    Box(glm::vec3(2, 0, 0) + tilt * glm::vec3(10, -0.5f, 0), {10, 0.5f, 5}, tilt);
    auto c = Spawn({0, 0, 0}, 0.3f);
    // Asks for 10 units of travel in all, far more than the 2 up to the slope, so a character able
    // to climb would end well past the limits checked below.
    for (int i = 0; i < 100; ++i) c->Move({0.1f, -0.2f, 0}, 1.0f / 60.0f);
    EXPECT_LT(Feet(*c), 0.35f);  // at most what the step offset allows at the slope's foot
    EXPECT_LT(c->Position().x, 2.4f);
}

TEST_F(Walker, ClimbsAStepBelowTheStepOffset) {
    Ground();
    Box({4, 0.15f, 0}, {2, 0.15f, 5});  // 0.3 high, front face at x = 2
    auto c = Spawn({0, 0, 0}, 0.4f);
    for (int i = 0; i < 40; ++i) c->Move({0.1f, -0.05f, 0}, 1.0f / 60.0f);
    // Forty moves of 0.1 add up to exactly 4, so climbing the step must not cost any forward
    // distance.
    EXPECT_NEAR(c->Position().x, 4.0f, 0.05f);
    EXPECT_NEAR(Feet(*c), 0.3f, 0.03f);
    EXPECT_TRUE(c->IsGrounded());
}

TEST_F(Walker, StepOffsetBelowTheStepBlocks) {
    Ground();
    Box({4, 0.15f, 0}, {2, 0.15f, 5});
    // The same step as in the test before; only the offset, now 0.2 against a height of 0.3, makes
    // the difference.
    auto c = Spawn({0, 0, 0}, 0.2f);
    for (int i = 0; i < 40; ++i) c->Move({0.1f, -0.05f, 0}, 1.0f / 60.0f);
    EXPECT_LT(c->Position().x, 2.0f);
    EXPECT_NEAR(Feet(*c), 0.0f, 0.03f);
}

TEST_F(Walker, IsBlockedByAOneMetreWall) {
    Ground();
    Box({2.5f, 0.5f, 0}, {0.5f, 0.5f, 5});  // 1 m high, face at x = 2
    auto c = Spawn({0, 0, 0}, 0.4f);
    unsigned flags = 0;
    // Flags describe a single move, so they are gathered over all of them.
    for (int i = 0; i < 40; ++i) flags |= c->Move({0.1f, -0.05f, 0}, 1.0f / 60.0f);
    EXPECT_TRUE(flags & CollidedSides);
    EXPECT_NEAR(c->Position().x, 2.0f - kRadius, 0.03f);
    EXPECT_NEAR(Feet(*c), 0.0f, 0.03f);
    EXPECT_TRUE(c->IsGrounded());
    // The last move asked for 0.1 in a sixtieth of a second, which is 6 units per second. Velocity
    // reports the motion achieved, not the one requested.
    EXPECT_NEAR(c->Velocity().x, 0.0f, 1e-3f);
    // Walking diagonally into it slides along it.
    const float z = c->Position().z;
    c->Move({0.1f, 0, 0.1f}, 1.0f / 60.0f);
    EXPECT_NEAR(c->Position().z, z + 0.1f, 1e-3f);
    EXPECT_LT(c->Position().x, 2.0f - kRadius + 0.01f);
}

TEST_F(Walker, IgnoresTriggersAndIsItselfInTheWorld) {
    Ground();
    BodyDesc d;
    d.shapes = {{world.CreateBox({0.5f, 2, 5}), {}}};
    d.pose.position = {2, 1, 0};
    d.isTrigger = true;
    const BodyId trigger = world.CreateBody(d);
    auto c = Spawn({0, 0, 0});
    int entries = 0;
    for (int i = 0; i < 30; ++i) {
        c->Move({0.1f, -0.05f, 0}, 1.0f / 60.0f);
        // Trigger entries come out of the world's step, not out of Move(), so the list is read
        // after each step.
        world.Step(1.0f / 60.0f);
        for (const TriggerPair& p : world.TriggerEntries()) {
            EXPECT_EQ(p.trigger, trigger);
            EXPECT_EQ(p.other, c->Body());
            ++entries;
        }
    }
    EXPECT_NEAR(c->Position().x, 3.0f, 0.01f);
    // The zone spans x from 1.5 to 2.5 and the capsule overlaps it for many steps on its way to 3,
    // yet the entry is reported just once.
    EXPECT_EQ(entries, 1);
    // Rays meet the capsule.
    auto hit = world.Raycast({10, 1, 0}, {-1, 0, 0}, 100.0f, kAllLayers, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, c->Body());
}
