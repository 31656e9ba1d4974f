// Building the navigation mesh from the scene's colliders and asking it where to walk.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMeshBuilder.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/TerrainCollider.hpp"
#include "tests/engine/nav/NavFixture.hpp"

using namespace engine;
using navtest::Flat;
using navtest::NavScene;

namespace {

// Summing starts at the second corner, so an empty path or a single corner gives 0.
float PathLength(const std::vector<Vector3>& corners) {
    float total = 0.f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        total += glm::length(corners[i] - corners[i - 1]);
    return total;
}

// Whether the segment a-b passes through the rectangle [x0, x1] x [z0, z1] (seen from above).
bool CrossesRect(Vector3 a, Vector3 b, float x0, float x1, float z0, float z1) {
    // Checks 101 evenly spaced points, both ends included, against strict bounds, so a segment
    // that only touches the rectangle's edge does not count. On a segment from x = -8 to 8 the
    // points lie 0.16 apart, which puts seven of them (-0.48 to 0.48) inside a rectangle from -0.5
    // to 0.5. A crossing shorter than a hundredth of the segment can fall between two points.
    for (int i = 0; i <= 100; ++i) {
        const Vector3 p = a + (b - a) * (i / 100.f);
        if (p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1) return true;
    }
    return false;
}

TEST_F(NavScene, SamplePositionSnapsToTheGroundWithinTheDistance) {
    struct Case {
        Vector3 point;
        float maxDistance;
        std::optional<Vector3> expected;
    };
    // The two points off the edge differ only in reach: from x = 25 to the mesh border at 19.5 is
    // 5.5, inside a distance of 10 but outside 4.
    const Case cases[] = {
        {{3, 1.5f, 2}, 2.f, Vector3(3, 0, 2)},     // above the ground: straight down
        {{-7, -0.3f, 5}, 1.f, Vector3(-7, 0, 5)},  // a little below the surface
        {{3, 5.f, 2}, 2.f, std::nullopt},          // too high for the distance
        {{25, 0, 0}, 10.f, Vector3(19.5f, 0, 0)},  // off the edge: to the edge, kept a radius in
        {{25, 0, 0}, 4.f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        const auto hit = NavMesh::SamplePosition(c.point, c.maxDistance);
        // Once both sides agree on whether there is a hit, the check below leaves the cases that
        // expect none, so neither optional is dereferenced while empty.
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        if (!hit) continue;
        EXPECT_NEAR(hit->position.x, c.expected->x, 0.35f);
        EXPECT_NEAR(hit->position.y, c.expected->y, 0.06f);  // half a voxel
        EXPECT_NEAR(hit->position.z, c.expected->z, 0.35f);
        // The reported distance is the straight line in three dimensions from the asked point,
        // height included: about 1.5 for the first case.
        EXPECT_NEAR(hit->distance, glm::length(hit->position - c.point), 1e-4f);
        EXPECT_LE(hit->distance, c.maxDistance);
    }
}

TEST_F(NavScene, PathGoesAroundTheWall) {
    // The wall has to stand before the test's first query. As
    // BuildPicksUpChangedGeometryAndSceneSwitchesRebuild shows, one added after a query stays
    // unseen until Build().
    Wall();
    const NavMeshPath path = NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0});
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start, at least one turn and end. Two corners would be the straight line through the wall.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Flat(path.corners.front(), {-8, 0, 0}), 0.1f);
    EXPECT_LT(Flat(path.corners.back(), {8, 0, 0}), 0.1f);
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        EXPECT_FALSE(CrossesRect(path.corners[i - 1], path.corners[i], -0.5f, 0.5f, -6.f, 6.f))
            << "segment " << i;
    // Round the end of the wall (z = +-6, kept a radius off): longer than the 16 straight.
    EXPECT_GT(PathLength(path.corners), 2.f * std::hypot(8.f, 6.5f) - 0.5f);
    // The bounds model the detour as two straight legs meeting at z = 6.5 beside the wall:
    // hypot(8, 6.5) is about 10.31, doubled 20.62, so lengths from about 20.1 to 22.1 pass. The
    // upper bound catches a path that takes needless turns.
    EXPECT_LT(PathLength(path.corners), 2.f * std::hypot(8.f, 6.5f) + 1.5f);
}

TEST_F(NavScene, PathToUnreachableGroundIsPartialAndOffTheMeshInvalid) {
    // A platform 3 high: its top is walkable but no step leads up there.
    Box("Platform", {10, 1.5f, 10}, {6, 3, 6});
    // The goal lies on the platform's top (centre 1.5 plus half of 3), so it is on walkable ground
    // that is merely not connected to the start. That is what separates PathPartial from the
    // PathInvalid case below.
    const NavMeshPath partial = NavMesh::CalculatePath({-8, 0, 0}, {10, 3, 10});
    ASSERT_EQ(partial.status, NavMeshPathStatus::PathPartial);
    // Has to stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(partial.corners.empty());
    const Vector3 end = partial.corners.back();
    EXPECT_NEAR(end.y, 0.f, 0.25f);  // stays on the ground, at the foot of the platform
    // Takes the larger of the x and z offsets, which measures distance to a square footprint. The
    // platform reaches 3 from its centre, so 4 leaves one unit for the margin the mesh keeps
    // around it.
    EXPECT_LT(std::max(std::abs(end.x - 10.f), std::abs(end.z - 10.f)), 4.f);

    // No ground lies near this goal, so there is no nearest reachable end to walk to and the
    // corner list stays empty.
    const NavMeshPath invalid = NavMesh::CalculatePath({-8, 0, 0}, {100, 0, 100});
    EXPECT_EQ(invalid.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(invalid.corners.empty());
}

TEST_F(NavScene, RaycastStopsAtTheWallOnly) {
    Wall();
    const auto blocked = NavMesh::Raycast({-8, 0, 0}, {8, 0, 0});
    ASSERT_TRUE(blocked.has_value());
    // The mesh ends a radius before the wall's face at x = -0.5.
    EXPECT_NEAR(blocked->position.x, -1.1f, 0.35f);
    // The normal points back against the ray, which travels along +x.
    EXPECT_NEAR(blocked->normal.x, -1.f, 0.05f);
    // From the start at x = -8 to the mesh border at -1.1.
    EXPECT_NEAR(blocked->distance, 6.9f, 0.35f);
    // At z = -8 the line passes 2 units beyond the wall's end at z = -6. A ray that reaches its
    // end unhindered gives an empty result, not a hit at the end point.
    EXPECT_FALSE(NavMesh::Raycast({-8, 0, -8}, {8, 0, -8}).has_value());
}

TEST_F(NavScene, OnlySolidStaticCollidersAreObstacles) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and must
        // reach what they change through the argument or through Engine::Get().
        void (*alter)(GameObject&);
        bool blocks;
    };
    const Case cases[] = {
        {"static wall", [](GameObject&) {}, true},
        {"trigger", [](GameObject& w) { w.GetComponent<BoxCollider>()->isTrigger = true; }, false},
        {"on a rigidbody", [](GameObject& w) { w.AddComponent<Rigidbody>()->isKinematic = true; },
         false},
        {"collider disabled",
         [](GameObject& w) { w.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"object inactive", [](GameObject& w) { w.SetActive(false); }, false},
        {"on an agent", [](GameObject& w) { w.AddComponent<NavMeshAgent>(); }, false},
        {"under a walking character",
         [](GameObject& w) {
             // Only the wall is destroyed at the end of a case, so this player stays in the scene.
             // A case added after this one would run with it present.
             GameObject* player = Engine::Get().CreateGameObject("Player");
             player->AddComponent<CharacterController>();
             w.transform().SetParent(&player->transform());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = Wall();
        c.alter(*wall);
        // The wall must be altered before this call, and the call is needed in each round: without
        // it the queries would still answer from the mesh of the round before.
        ASSERT_TRUE(NavMesh::Build());
        const NavMeshPath path = NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0});
        ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
        // On open ground the path is just start and end. A third corner means it had to bend, so
        // the corner count tells whether the wall was taken as an obstacle.
        EXPECT_EQ(path.corners.size() > 2, c.blocks);
        // A wall left standing would block the path in the cases that expect a free one.
        engine_.DestroyImmediate(wall);
    }
}

TEST_F(NavScene, WallsBlockWhereTheirTransformsPutThem) {
    // Each is the same wall as Wall() in the world, reached another way.
    struct Case {
        const char* what;
        // Returns the object to destroy when the case is done, which is the parent where the wall
        // hangs under one.
        GameObject* (*make)(NavScene&);
    };
    const Case cases[] = {
        {"turned a quarter",
         [](NavScene& s) {
             // Built 12 along x and 1 along z; the quarter turn about y swaps the two, giving 1 by
             // 12 as seen from above.
             GameObject* w = s.Box("Wall", {0, 1.5f, 0}, {12, 3, 1});
             w->transform().SetEulerAngles({0, 90, 0});
             return w;
         }},
        {"scaled",
         [](NavScene& s) {
             GameObject* w = s.Box("Wall", {0, 1.5f, 0}, {1, 1, 1});
             // The scale multiplies a unit cube, so the wall measures 1 x 3 x 12 only if the build
             // applies it.
             w->transform().SetLocalScale({1, 3, 12});
             return w;
         }},
        {"offset centre under a moved parent",
         [](NavScene& s) {
             GameObject* parent = s.engine_.CreateGameObject("Fence");
             parent->transform().SetPosition({-3, 0, 2});
             GameObject* w = s.engine_.CreateGameObject("Wall", &parent->transform());
             w->transform().SetLocalPosition({1, 0, 0});
             auto* box = w->AddComponent<BoxCollider>();
             // The offsets cancel out in the world: x is -3 + 1 + 2 = 0 and z is 2 + 0 - 2 = 0.
             // Ignoring the parent, the child's position or the collider's centre would leave the
             // wall somewhere else.
             box->center = {2, 1.5f, -2};
             box->size = {1, 3, 12};
             return parent;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = c.make(*this);
        NavMesh::Build();
        const NavMeshPath path = NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0});
        ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
        ASSERT_GT(path.corners.size(), 2u);
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            EXPECT_FALSE(CrossesRect(path.corners[i - 1], path.corners[i], -0.5f, 0.5f, -6.f, 6.f));
        EXPECT_NEAR(PathLength(path.corners), 2.f * std::hypot(8.f, 6.5f), 1.5f);
        engine_.DestroyImmediate(wall);
    }
}

TEST_F(NavScene, BuildPicksUpChangedGeometryAndSceneSwitchesRebuild) {
    // Besides showing the straight path, this query makes sure a mesh exists before the wall is
    // added, which the next check depends on.
    EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).corners.size(), 2u);
    Wall();
    // The mesh of the scene stays as built until asked again...
    EXPECT_EQ(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).corners.size(), 2u);
    NavMesh::Build();
    EXPECT_GT(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}).corners.size(), 2u);

    // ...or until the level changes: at the end of the frame that switched it.
    const std::uint32_t before = nav_->generation();
    // Kept before the switch, so that the callback can unload this scene after the next one and
    // its ground are in place.
    Scene& old = engine_.activeScene();
    engine_.AtEndOfFrame([&] {
        engine_.CreateScene("Next");
        Box("FarGround", {200, -0.5f, 0}, {20, 1, 20});
        engine_.UnloadScene(old);
    });
    // The callback captures locals by reference, so the frame that runs it has to come before this
    // scope ends.
    engine_.Frame(navtest::kFrame);
    EXPECT_GT(nav_->generation(), before);
    EXPECT_TRUE(nav_->built());
    // The two samples together show that the mesh was replaced, not extended: the old ground
    // around the origin is gone and the new one, x from 190 to 210 with its top at y = 0, answers.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1.f).has_value());
    EXPECT_TRUE(NavMesh::SamplePosition({200, 0, 0}, 1.f).has_value());
}

TEST_F(NavScene, MeshAndTerrainCollidersMakeGroundWhicheverWayTheyAreWound) {
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "clockwise from above" : "counter-clockwise from above");
        GameObject* deck = engine_.CreateGameObject("Deck");
        deck->transform().SetPosition({100, 2, 0});
        deck->transform().SetLocalScale({2, 1, 2});  // 20 x 20 from a 10 x 10 quad
        auto* mesh = deck->AddComponent<MeshCollider>();
        std::vector<int> tris = {0, 1, 2, 0, 2, 3};
        // Swapping the last two indices of each triangle reverses its winding while the surface
        // stays the same.
        if (flip) tris = {0, 2, 1, 0, 3, 2};
        mesh->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, tris);
        NavMesh::Build();
        // The deck covers x from 90 to 110 and z from -10 to 10. This point is 2 inside both edges
        // and 1 above the surface, and it would miss if the scale of 2 were not applied.
        const auto hit = NavMesh::SamplePosition({108, 3, 8}, 2.f);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->position.y, 2.f, 0.25f);
        // Three units past the edge at x = 110, more than the 2 allowed.
        EXPECT_FALSE(NavMesh::SamplePosition({113, 2, 0}, 2.f).has_value());
        engine_.DestroyImmediate(deck);
    }

    // A terrain rising 1 in 5 along x (about 11 degrees: walkable) carries its height.
    GameObject* hill = engine_.CreateGameObject("Hill");
    hill->transform().SetPosition({-100, 0, -20});
    auto* terrain = hill->AddComponent<TerrainCollider>();
    terrain->sizeX = terrain->sizeZ = 40;
    terrain->resolutionX = terrain->resolutionZ = 20;
    terrain->SetHeights([](float x, float) { return x * 0.2f; });
    NavMesh::Build();
    for (float x : {5.f, 20.f, 33.f}) {
        // Asks from 1 above the expected surface. For x = 33 that is world x = -67, with ground at
        // 6.6 and the point at 7.6.
        const auto hit = NavMesh::SamplePosition({-100 + x, x * 0.2f + 1.f, 0}, 2.f);
        ASSERT_TRUE(hit.has_value()) << x;
        EXPECT_NEAR(hit->position.y, x * 0.2f, 0.25f) << x;
    }
}

TEST_F(NavScene, SteepSlopesAndHighStepsAreNotWalkable) {
    GameObject* ramp = engine_.CreateGameObject("Ramp");
    ramp->transform().SetPosition({100, 0, 0});
    auto* terrain = ramp->AddComponent<TerrainCollider>();
    terrain->sizeX = terrain->sizeZ = 20;
    terrain->resolutionX = terrain->resolutionZ = 10;
    terrain->SetHeights([](float x, float) { return x * 1.5f; });  // about 56 degrees
    NavMesh::Build();
    // The point lies on the surface itself (10 along the ramp, 10 * 1.5 = 15 high), so distance
    // cannot be why nothing is found; only the slope can.
    EXPECT_FALSE(NavMesh::SamplePosition({110, 15, 10}, 1.f).has_value());

    // A step up to 0.4 is climbed, a higher one is not.
    Box("LowStep", {-10, 0.15f, 10}, {6, 0.3f, 6});
    // Its top, at 0.7, is flat and so walkable in itself. The path to it is therefore partial, not
    // invalid, as with the platform above.
    Box("HighStep", {10, 0.35f, -10}, {6, 0.7f, 6});
    NavMesh::Build();
    EXPECT_EQ(NavMesh::CalculatePath({-10, 0, 0}, {-10, 0.3f, 10}).status,
              NavMeshPathStatus::PathComplete);
    EXPECT_EQ(NavMesh::CalculatePath({10, 0, 0}, {10, 0.7f, -10}).status,
              NavMeshPathStatus::PathPartial);
}

TEST(NavMeshBuild, NothingWalkableAnswersNothing) {
    NavMeshBuildStats stats;
    const auto empty = BuildNavMesh(NavGeometry{}, NavMeshBuildSettings{}, &stats);
    // A build without input still returns a mesh object, one that is empty, so queries on it need
    // no null check.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(empty->SamplePosition({0, 0, 0}, 100.f).has_value());
    EXPECT_EQ(empty->CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::PathInvalid);

    NavGeometry wall;  // a single vertical quad
    // Both triangles lie in the plane x = 0. There is geometry here, unlike in the first half, but
    // none of it is level enough to stand on.
    wall.AddTriangle({0, 0, 0}, {0, 5, 0}, {0, 5, 5});
    wall.AddTriangle({0, 0, 0}, {0, 5, 5}, {0, 0, 5});
    EXPECT_TRUE(BuildNavMesh(wall, NavMeshBuildSettings{})->empty());
}

TEST(NavMeshBuild, LargeGroundIsSplitIntoJoinedTiles) {
    NavGeometry ground;
    ground.AddBox(Matrix4x4(1.f), {0, -0.5f, 0}, {300, 1, 300});
    NavMeshBuildStats stats;
    const auto mesh = BuildNavMesh(ground, NavMeshBuildSettings{}, &stats);
    EXPECT_GT(stats.tiles, 4);
    EXPECT_EQ(stats.failedTiles, 0);
    const NavMeshPath path = mesh->CalculatePath({-140, 0, -140}, {140, 0, 140});
    ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The diagonal of a 280 by 280 square, about 396. The tolerance of 1 leaves little room for
    // detours where tiles meet.
    EXPECT_NEAR(PathLength(path.corners), std::sqrt(2.f) * 280.f, 1.f);  // straight across tiles
}

TEST(NavMeshWithoutSystem, QueriesAnswerNothing) {
    // A bare engine in place of the NavScene fixture. The collider is real ground, so the empty
    // answers below are not due to an empty scene.
    Engine engine;
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>()->size = {10, 1, 10};
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.5f, 0}, 2.f).has_value());
    EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::PathInvalid);
}

}  // namespace
