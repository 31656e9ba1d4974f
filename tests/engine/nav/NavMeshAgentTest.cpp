// Agents walking the navigation mesh frame by frame.
#include <cmath>
#include <vector>

#include "engine/core/TypeInfo.hpp"
#include "engine/physics/TerrainCollider.hpp"
#include "tests/engine/nav/NavFixture.hpp"

using namespace engine;
using navtest::Flat;
using navtest::kFrame;
using navtest::NavScene;

namespace {

// The two ends lie 16 units apart on either side of the fixture's Wall(), so a straight walk is
// possible only in the tests that do not put the wall up.
const Vector3 kStart{-8, 0, 0};
const Vector3 kGoal{8, 0, 0};

TEST_F(NavScene, AgentWalksAroundTheWallAndStopsAtTheStoppingDistance) {
    Wall();
    // Each round gets a fresh agent at kStart, destroyed at the end of the round, so that one
    // stopping distance cannot affect the next.
    for (float stop : {0.f, 1.5f, 4.f}) {
        SCOPED_TRACE(stop);
        NavMeshAgent* agent = Agent(kStart);
        agent->stoppingDistance = stop;
        ASSERT_TRUE(agent->SetDestination(kGoal));
        // No frame has run yet: the path has to be there as soon as SetDestination returns, with
        // nothing left pending.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        // The straight line is 16 long. Round the bare corners of the wall at (-0.5, 6) and (0.5,
        // 6) it is 2 * sqrt(7.5² + 6²) + 1, about 20.2, and the agent's radius makes it longer
        // still.
        EXPECT_GT(agent->remainingDistance(), 20.f);  // around, not through

        Vector3 last = agent->transform().position();
        float walked = 0.f;
        // This is the end condition of WalkToEnd written out, because the position has to be
        // checked after each frame. The limit is 900 frames, or 15 seconds; an agent still moving
        // by then fails the checks below.
        for (int i = 0; i < 900 && !(agent->remainingDistance() <= stop + 0.01f &&
                                     glm::length(agent->velocity()) == 0.f);
             ++i) {
            engine_.Frame(kFrame);
            const Vector3 p = agent->transform().position();
            // Never inside the wall nor closer to its face than the agent's radius (give or
            // take a voxel).
            EXPECT_FALSE(std::abs(p.x) < 0.5f + 0.3f && std::abs(p.z) < 6.f + 0.3f)
                << p.x << "," << p.z;
            EXPECT_NEAR(p.y, 0.f, 0.06f);
            walked += glm::length(p - last);
            last = p;
        }
        // Past the wall the last leg is straight and more than 9 units long, so for these stopping
        // distances the flat distance to the goal equals what is left of the path. With stop = 4
        // the agent has to end between 3.7 and 4.05 units away.
        const float left = Flat(agent->transform().position(), kGoal);
        EXPECT_LE(left, stop + 0.05f);
        EXPECT_GE(left, stop - 0.3f);  // brakes at the mark rather than running on
        EXPECT_GT(walked, 20.f - stop);
        EXPECT_EQ(glm::length(agent->velocity()), 0.f);
        engine_.DestroyImmediate(&agent->gameObject());
    }
}

// The diagonal is about 42.4 units long. The fastest agent needs 12 / 20 = 0.6 s to reach full
// speed and covers about 20.4 units in the 2 seconds tested, so braking for the goal does not come
// into it.
TEST_F(NavScene, SpeedBoundsTheDistanceCoveredEachFrame) {
    for (float speed : {1.f, 3.5f, 12.f}) {
        SCOPED_TRACE(speed);
        NavMeshAgent* agent = Agent({-15, 0, -15});
        agent->speed = speed;
        agent->acceleration = 20.f;
        ASSERT_TRUE(agent->SetDestination({15, 0, 15}));
        float fastest = 0.f;
        // Read after SetDestination, which may already set the agent on the mesh; that small shift
        // must not count as distance moved in the first frame.
        Vector3 last = agent->transform().position();
        for (int i = 0; i < 120; ++i) {
            engine_.Frame(kFrame);
            const Vector3 p = agent->transform().position();
            const float moved = glm::length(p - last);
            // At speed 12 a frame may cover 12 / 60 = 0.2 units. The factor and the small constant
            // only allow for float rounding.
            EXPECT_LE(moved, speed * kFrame * 1.001f + 1e-5f) << "frame " << i;
            EXPECT_LE(glm::length(agent->velocity()), speed * 1.001f + 1e-4f);
            fastest = std::max(fastest, moved);
            last = p;
        }
        EXPECT_GT(fastest, speed * kFrame * 0.99f);  // and it does reach that speed
        engine_.DestroyImmediate(&agent->gameObject());
    }
}

// Speed grows by acceleration times time: 3 * 0.5 s = 1.5. After 2.5 s it would be 7.5 but is held
// at 6. The agent has then gone about 9 of its 30 units, so it is not yet slowing down for the
// goal.
TEST_F(NavScene, AccelerationRampsTheSpeedUp) {
    NavMeshAgent* agent = Agent({-15, 0, 0});
    agent->speed = 6.f;
    agent->acceleration = 3.f;
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    engine_.RunFrames(30, kFrame);  // half a second: 1.5 units per second by now
    EXPECT_NEAR(glm::length(agent->velocity()), 1.5f, 0.1f);
    engine_.RunFrames(120, kFrame);
    EXPECT_NEAR(glm::length(agent->velocity()), 6.f, 0.01f);
}

TEST_F(NavScene, IsStoppedHaltsAndClearingItResumes) {
    NavMeshAgent* agent = Agent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    engine_.RunFrames(30, kFrame);
    agent->isStopped = true;
    // One frame lets the stop take effect before the position is noted. From then on the position
    // must match exactly, so there is no room for a slow roll to a halt.
    engine_.Frame(kFrame);
    const Vector3 held = agent->transform().position();
    // Shows that the agent was really under way, since otherwise standing still afterwards would
    // prove nothing.
    EXPECT_GT(Flat(held, kStart), 0.5f);
    engine_.RunFrames(60, kFrame);
    EXPECT_EQ(agent->transform().position(), held);
    EXPECT_EQ(glm::length(agent->velocity()), 0.f);
    EXPECT_TRUE(agent->hasPath());

    agent->isStopped = false;
    // WalkToEnd gives -1 when the frames run out, so a result above 0 means arrival. The
    // destination is not set again: the path kept through the stop has to lead there.
    ASSERT_GT(WalkToEnd(agent), 0);
    EXPECT_LT(Flat(agent->transform().position(), kGoal), 0.05f);
}

TEST_F(NavScene, DisabledAgentStaysAndRefusesDestinations) {
    NavMeshAgent* agent = Agent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    agent->SetEnabled(false);
    // Read after SetDestination and SetEnabled(false), so that the height taken from the mesh is
    // already part of it and the comparison below can be exact.
    const Vector3 start = agent->transform().position();  // set on the mesh
    EXPECT_LT(glm::length(start - kStart), 0.06f);
    engine_.RunFrames(60, kFrame);
    EXPECT_EQ(agent->transform().position(), start);
    // The refused point must not replace the earlier destination either, as the walk after
    // enabling has to end at kGoal.
    EXPECT_FALSE(agent->SetDestination({0, 0, 10}));

    agent->SetEnabled(true);  // picks the kept path up again
    ASSERT_GT(WalkToEnd(agent), 0);
    EXPECT_LT(Flat(agent->transform().position(), kGoal), 0.05f);
}

TEST_F(NavScene, TimeScaleZeroFreezesAgents) {
    NavMeshAgent* agent = Agent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    engine_.RunFrames(60, kFrame);  // up to full speed
    Time::timeScale = 0.f;
    const Vector3 frozen = agent->transform().position();
    const Quaternion facing = agent->transform().rotation();
    engine_.RunFrames(60, kFrame);
    EXPECT_EQ(agent->transform().position(), frozen);
    EXPECT_EQ(agent->transform().rotation(), facing);

    // Half speed time: half the ground covered in the same real time.
    Time::timeScale = 0.5f;
    engine_.RunFrames(30, kFrame);
    // 30 frames of 1/60 s at half scale are 0.25 s of game time, so an agent with speed 4 would
    // cover 1 unit. This holds only if it goes on at full speed after the freeze, without speeding
    // up anew, and on a straight path, which is why there is no wall here.
    EXPECT_NEAR(Flat(agent->transform().position(), frozen), agent->speed * 0.25f, 0.01f);
}

TEST_F(NavScene, DestinationOffTheMeshSnapsOrIsRefused) {
    NavMeshAgent* agent = Agent(kStart);
    // Just beyond the ground's edge (x = 20): taken to the edge, kept a radius in.
    ASSERT_TRUE(agent->SetDestination({21, 0, 0}));
    EXPECT_NEAR(agent->destination().x, 19.5f, 0.35f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

    // Far from any ground: refused, and the path asked for before is kept.
    EXPECT_FALSE(agent->SetDestination({60, 0, 0}));
    // This point is over the middle of the field but 30 units up, so height counts in the search
    // for nearby ground.
    EXPECT_FALSE(agent->SetDestination({0, 30, 0}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().x, 19.5f, 0.35f);

    // On ground that cannot be reached (a high platform): to the nearest reachable point.
    Box("Platform", {10, 1.5f, 10}, {6, 3, 6});
    // The mesh was in use before the platform was added, so it is built again to take the platform
    // in.
    NavMesh::Build();
    ASSERT_TRUE(agent->SetDestination({10, 3, 10}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(agent->destination().y, 0.f, 0.25f);
    ASSERT_GT(WalkToEnd(agent), 0);
    const Vector3 p = agent->transform().position();
    EXPECT_LT(Flat(p, agent->destination()), 0.05f);
    // The platform spans 7 to 13 in x and z. The larger of the two offsets from its centre is 3 at
    // its sides and about 3.5 with the agent's radius, so a value below 4 means standing right
    // beside it.
    EXPECT_LT(std::max(std::abs(p.x - 10.f), std::abs(p.z - 10.f)), 4.f);  // at the foot
}

// A new agent faces +Z, a quarter turn from -X. At 360 degrees per second the turn takes 0.25 s,
// well within the 60 frames. With updateRotation off it has to keep facing +Z while walking
// sideways.
TEST_F(NavScene, AgentFacesWhereItGoesWhenAskedTo) {
    for (bool rotate : {true, false}) {
        SCOPED_TRACE(rotate);
        NavMeshAgent* agent = Agent({0, 0, -10});
        agent->updateRotation = rotate;
        agent->angularSpeed = 360.f;
        ASSERT_TRUE(agent->SetDestination({-10, 0, -10}));  // along -X
        engine_.RunFrames(60, kFrame);
        const Vector3 f = agent->transform().forward();
        if (rotate)
            EXPECT_GT(glm::dot(f, Vector3(-1, 0, 0)), 0.99f);
        else
            EXPECT_GT(glm::dot(f, Vector3(0, 0, 1)), 0.9999f);
        engine_.DestroyImmediate(&agent->gameObject());
    }
}

TEST_F(NavScene, AgentFollowsTheHeightOfTheGround) {
    GameObject* hill = engine_.CreateGameObject("Hill");
    hill->transform().SetPosition({100, 0, -20});
    auto* terrain = hill->AddComponent<TerrainCollider>();
    terrain->sizeX = terrain->sizeZ = 40;
    terrain->resolutionX = terrain->resolutionZ = 40;
    // The same function shapes the terrain and gives the expected height. It takes terrain
    // coordinates, which are world coordinates less the hill's position: x - 100 and z + 20.
    auto height = [](float x, float z) { return 2.f * std::sin(x * 0.15f) + 0.05f * z; };
    terrain->SetHeights(height);

    NavMeshAgent* agent = Agent({104, 5, 0});  // dropped from above: lands on the ground
    agent->baseOffset = 1.f;
    ASSERT_TRUE(agent->SetDestination({136, 0, 5}));
    // World (104, 0) is (4, 20) on the terrain: 2 * sin(0.6) + 0.05 * 20 is about 2.13, and
    // baseOffset lifts the agent to 3.13. No frame has run, so SetDestination itself has set it
    // down from y = 5.
    EXPECT_NEAR(agent->transform().position().y, height(4, 20) + 1.f, 0.2f);
    for (int i = 0; i < 600 && agent->remainingDistance() > 0.01f; ++i) {
        engine_.Frame(kFrame);
        const Vector3 p = agent->transform().position();
        ASSERT_NEAR(p.y - 1.f, height(p.x - 100, p.z + 20), 0.2f) << "x " << p.x;
    }
    EXPECT_LT(Flat(agent->transform().position(), {136, 0, 5}), 0.05f);
}

TEST_F(NavScene, WarpAndResetPath) {
    NavMeshAgent* agent = Agent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    // A warp drops the current path, while one that is refused, as to x = 80 below, leaves the
    // agent where it stands.
    ASSERT_TRUE(agent->Warp({5, 3, -5}));  // above the ground: set down on it
    EXPECT_NEAR(agent->transform().position().x, 5.f, 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 0.f, 0.25f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->Warp({80, 0, 0}));
    EXPECT_NEAR(agent->transform().position().x, 5.f, 1e-3f);

    ASSERT_TRUE(agent->SetDestination(kGoal));
    engine_.RunFrames(10, kFrame);
    agent->ResetPath();
    // Taken after ResetPath with the agent at walking pace: the leftover speed must not carry it
    // any further.
    const Vector3 here = agent->transform().position();
    engine_.RunFrames(30, kFrame);
    EXPECT_EQ(agent->transform().position(), here);
    EXPECT_EQ(agent->remainingDistance(), 0.f);
}

TEST_F(NavScene, MoveSlidesOverTheMeshAndStopsAtItsEdge) {
    Wall();
    NavMeshAgent* agent = Agent({-3, 0, 0});
    agent->Move({1, 0.5f, 1});  // height follows the ground, not the offset
    EXPECT_LT(glm::length(agent->transform().position() - Vector3(-2, 0, 1)), 0.06f);
    // Unhindered this would end at x = 3, beyond the wall. The near face is at x = -0.5, and z
    // stays at 1 because the push is square to that face.
    agent->Move({5, 0, 0});  // into the wall: held a radius off its face
    EXPECT_NEAR(agent->transform().position().x, -1.1f, 0.35f);
    EXPECT_NEAR(agent->transform().position().z, 1.f, 0.01f);
}

// The player circles at 10 * 0.3 = 3 units per second and the dog runs at 5, so it can close in
// within the 10 seconds. The player stands at y = 1, so each destination has to be taken down to
// the mesh first.
TEST_F(NavScene, ChasingAMovingTargetEachFrame) {
    // The guard dog's way: a new destination every frame, stopping two units short.
    NavMeshAgent* dog = Agent({-15, 0, -15});
    dog->stoppingDistance = 2.f;
    dog->speed = 5.f;
    GameObject* player = engine_.CreateGameObject("Player");
    for (int i = 0; i < 600; ++i) {
        const float t = i * kFrame;
        player->transform().SetPosition(
            {10.f * std::cos(t * 0.3f), 1.f, 10.f * std::sin(t * 0.3f)});
        ASSERT_TRUE(dog->SetDestination(player->transform().position()));
        engine_.Frame(kFrame);
    }
    EXPECT_LT(Flat(dog->transform().position(), player->transform().position()), 2.6f);
}

TEST_F(NavScene, TeleportedAgentPlansFromWhereItWasPut) {
    Wall();
    NavMeshAgent* agent = Agent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    engine_.RunFrames(20, kFrame);
    agent->transform().SetPosition({12, 0, 3});  // moved by game code, past the wall
    // The goal is 5 units from (12, 3), and the limit of 120 frames, 2 seconds, leaves little room
    // for going back to the old path round the wall.
    ASSERT_GT(WalkToEnd(agent, 120), 0);
    EXPECT_LT(Flat(agent->transform().position(), kGoal), 0.05f);
}

TEST_F(NavScene, AgentsKeepWalkingAfterTheMeshIsRebuilt) {
    NavMeshAgent* agent = Agent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    engine_.RunFrames(20, kFrame);
    // The path was planned on the mesh that this replaces, and the destination is not set again,
    // so the agent itself has to carry its goal over to the new mesh.
    NavMesh::Build();
    ASSERT_GT(WalkToEnd(agent), 0);
    EXPECT_LT(Flat(agent->transform().position(), kGoal), 0.05f);
}

TEST_F(NavScene, AgentSettingsComeFromContentAndCopies) {
    const TypeInfo* type = TypeRegistry::Get().Find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"speed", "angularSpeed", "acceleration", "stoppingDistance",
                              "autoBraking", "updateRotation", "baseOffset", "radius", "height"})
        EXPECT_NE(type->FindField(field), nullptr) << field;

    NavMeshAgent* original = Agent(kStart);
    original->speed = 7.f;
    original->stoppingDistance = 2.5f;
    // The copy has to carry the changed values, not the defaults, and no path: its own destination
    // is set below, while the original never gets one.
    GameObject* copy =
        engine_.Instantiate(original->gameObject(), Vector3(-8, 0, 5), Quat::identity());
    auto* agent = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 7.f);
    EXPECT_EQ(agent->stoppingDistance, 2.5f);
    ASSERT_TRUE(agent->SetDestination({8, 0, 5}));
    ASSERT_GT(WalkToEnd(agent), 0);
    EXPECT_NEAR(Flat(agent->transform().position(), {8, 0, 5}), 2.5f, 0.3f);
    EXPECT_LT(Flat(original->transform().position(), kStart), 0.06f);  // the original stays
}

// Uses an engine of its own, without InstallNavigation. There is ground under both points, so the
// refusals come from the missing system and not from a lack of anything to walk on.
TEST(NavMeshAgentWithoutSystem, DoesNothing) {
    Engine engine;
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* go = engine.CreateGameObject("Agent");
    auto* agent = go->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent->Warp({5, 0, 5}));
    engine.RunFrames(10, kFrame);
    EXPECT_EQ(go->transform().position(), Vector3(0.f));
    EXPECT_FALSE(agent->isOnNavMesh());
}

}  // namespace
