/*
 * Checks the physics world through its own calls: ray, sphere-cast and overlap queries, then
 * stepped dynamics, then trigger events. Each test builds a small scene, mostly with the fixture's
 * helpers, and compares results with positions worked out by hand from centres and half sizes.
 * Queries are expected to see a created, moved, relayered or disabled body at once, without a
 * Step. Motion and trigger events appear only through Step, and the entry and exit lists describe
 * the latest Step, so they have to be read before the next one.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty world and the
// default gravity. Tests that need undisturbed motion must switch gravity off themselves.
class World : public ::testing::Test {
  protected:
    PhysicsWorld world;

    // The size is given as half extents: the default 0.5 makes a unit cube, so a box at x = 5 has
    // its near face at 4.5. Many expected distances below rest on this.
    BodyId Box(glm::vec3 at, glm::vec3 half = glm::vec3(0.5f), BodyType type = BodyType::Static,
               int layer = 0, bool trigger = false) {
        BodyDesc d;
        d.type = type;
        d.shapes = {{world.CreateBox(half), {}}};
        d.pose.position = at;
        d.layer = layer;
        d.isTrigger = trigger;
        return world.CreateBody(d);
    }
    // Layer and trigger flag keep the BodyDesc defaults here. Unlike Box, the default type is
    // Dynamic, so the body moves as soon as the world is stepped.
    BodyId Sphere(glm::vec3 at, float r, BodyType type = BodyType::Dynamic, float mass = 1.0f) {
        BodyDesc d;
        d.type = type;
        d.shapes = {{world.CreateSphere(r), {}}};
        d.pose.position = at;
        d.mass = mass;
        return world.CreateBody(d);
    }
};

constexpr glm::vec3 kX{1, 0, 0};

}  // namespace

TEST_F(World, RaycastGivesNearestHitAndRaycastAllGivesEveryBody) {
    int tags[3];
    BodyId boxes[3];
    for (int i = 0; i < 3; ++i) {
        // Centres at 5, 10 and 15 put the near faces at 4.5, 9.5 and 14.5.
        boxes[i] = Box({5.0f * (i + 1), 0, 0});
        world.SetUser(boxes[i], &tags[i]);
    }
    // The direction has length 3, yet the distance must come back in world units: 4.5, not 1.5.
    auto hit = world.Raycast({0, 0, 0}, kX * 3.0f, 2000.0f);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, boxes[0]);
    EXPECT_EQ(hit->user, &tags[0]);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit->child, 0);

    std::vector<PhysicsHit> all;
    ASSERT_EQ(world.RaycastAll({0, 0, 0}, kX, 2000.0f, kAllLayers, true, all), 3u);
    // The test assumes no order in the result, so it sorts by distance before matching hits to
    // boxes.
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i].body, boxes[i]);
        EXPECT_EQ(all[i].user, &tags[i]);
        EXPECT_NEAR(all[i].distance, 5.0f * (i + 1) - 0.5f, 1e-3f);
        EXPECT_NEAR(all[i].point.x, all[i].distance, 1e-3f);
        EXPECT_NEAR(all[i].normal.x, -1.0f, 1e-4f);
    }
    // maxDistance cuts the ray: the third box starts at 14.5.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, kX, 12.0f).size(), 2u);
    // The first face is at 4.5, so a ray of length 4 stops short of it.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kX, 4.0f));
    // A zero direction cannot be normalised; it must count as a miss, not give a NaN hit.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, glm::vec3(0.0f), 100.0f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, -kX, 100.0f));
}

TEST_F(World, RaycastAllReportsAMeshOncePerBodyWithItsNearestHit) {
    // A closed box made of triangles: the ray crosses its front and back faces.
    const std::vector<glm::vec3> v = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const std::vector<std::uint32_t> idx = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                            3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    BodyDesc d;
    d.shapes = {{world.CreateTriangleMesh(v, idx), {}}};
    d.pose.position = {10, 0, 0};
    const BodyId mesh = world.CreateBody(d);
    // Both x faces are split along the diagonal y = z. Aiming at y = 0.2, z = 0.3 keeps the ray
    // off that shared edge, so it crosses one triangle at x = 9 and one at x = 11.
    auto all = world.RaycastAll({0, 0.2f, 0.3f}, kX, 100.0f);
    // Two triangles are crossed, but the body has a single shape and gets a single entry, for the
    // nearer face at 10 - 1 = 9.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].body, mesh);
    EXPECT_NEAR(all[0].distance, 9.0f, 1e-3f);
    EXPECT_NEAR(all[0].normal.x, -1.0f, 1e-4f);
}

TEST_F(World, LayerMasksOfTheAimingAndBulletRays) {
    // Every layer but 2, 4, 26, 27, 29 (the aiming ray) and every layer but 2 (the bullet's).
    constexpr std::int32_t kAimMask = -738197525;
    constexpr std::int32_t kAllButTwo = ~LayerBit(2);
    // The five skipped bits add up to 738197524, and the complement of n is -n - 1, which gives
    // the literal above.
    static_assert(kAimMask ==
                  ~(LayerBit(2) | LayerBit(4) | LayerBit(26) | LayerBit(27) | LayerBit(29)));
    const std::set<int> aimSkips = {2, 4, 26, 27, 29};
    const BodyId box = Box({5, 0, 0});
    // The loop runs up to layer 31, whose bit is the sign bit of the signed mask, so a mask test
    // written as "greater than zero" would fail here.
    for (int layer = 0; layer < 32; ++layer) {
        SCOPED_TRACE(layer);
        world.SetLayer(box, layer);
        EXPECT_EQ(world.Layer(box), layer);
        EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f, kAimMask).has_value(),
                  !aimSkips.count(layer));
        EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f, kAllButTwo).has_value(), layer != 2);
        EXPECT_EQ(world.RaycastAll({0, 0, 0}, kX, 100.0f, kAimMask).size(),
                  aimSkips.count(layer) ? 0u : 1u);
        EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f, LayerBit(layer)).has_value(), true);
    }
}

TEST_F(World, MaskedOutAndTriggerBodiesDoNotHideWhatIsBehind) {
    const BodyId ignored = Box({3, 0, 0}, glm::vec3(0.5f), BodyType::Static, 2);
    const BodyId trigger = Box({6, 0, 0}, glm::vec3(0.5f), BodyType::Static, 0, true);
    const BodyId wall = Box({9, 0, 0});
    // The three queries peel the row from front to back: no filter meets the box at 3, dropping
    // layer 2 meets the trigger at 6, and refusing triggers as well meets the wall at 9.
    EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f)->body, ignored);
    EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f, ~LayerBit(2))->body, trigger);
    EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f, ~LayerBit(2), false)->body, wall);
    // All layers are allowed but triggers are not, which leaves the boxes at 3 and 9.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, kX, 100.0f, kAllLayers, false).size(), 2u);
    EXPECT_TRUE(world.IsTrigger(trigger));
}

TEST_F(World, CompoundHitsNameTheStruckChild) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    const ShapeId ball = world.CreateSphere(0.25f);
    const ShapeId brick = world.CreateBox({0.5f, 0.1f, 0.1f});
    // children: 0 at z=-2, 1 at z=0 (a box), 2 at z=+2
    d.shapes = {{ball, {{0, 0, -2}}}, {brick, {{0, 0, 0}}}, {ball, {{0, 0, 2}}}};
    d.pose.position = {10, 1, 0};
    const BodyId body = world.CreateBody(d);
    EXPECT_EQ(world.ChildCount(body), 3);
    for (int child = 0; child < 3; ++child) {
        SCOPED_TRACE(child);
        // The body stands at y = 1, so the rays run at that height, with z = -2, 0 and 2 picking
        // out one child each.
        auto hit = world.Raycast({0, 1, -2.0f + 2.0f * child}, kX, 100.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, body);
        EXPECT_EQ(hit->child, child);
        // The brick reaches 0.5 towards the ray and the balls 0.25, hence 10 - 0.5 and 10 - 0.25.
        EXPECT_NEAR(hit->distance, child == 1 ? 9.5f : 9.75f, 0.02f);
    }
    // Along z through all three children: one entry per child.
    auto all = world.RaycastAll({10, 1, -10}, {0, 0, 1}, 100.0f);
    // A set is used because the order of the entries is not part of what is checked. Unlike the
    // triangles of one mesh, each child shape gets its own entry.
    std::set<int> children;
    for (auto& h : all) {
        EXPECT_EQ(h.body, body);
        children.insert(h.child);
    }
    EXPECT_EQ(children, (std::set<int>{0, 1, 2}));

    // Moving a child moves what the ray meets; the body's pose follows SetPose.
    world.SetChildPose(body, 2, {{0, 3, 2}});
    EXPECT_FALSE(world.Raycast({0, 1, 2}, kX, 100.0f));
    // Child poses are relative to the body: local y = 3 on a body at y = 1 puts the ball at world
    // y = 4.
    EXPECT_EQ(world.Raycast({0, 4, 2}, kX, 100.0f)->child, 2);
    world.SetPose(body, {{20, 1, 0}});
    EXPECT_NEAR(world.Raycast({0, 1, 0}, kX, 100.0f)->distance, 19.5f, 0.02f);
}

TEST_F(World, SingleShapeWithLocalPoseKeepsTheBodyPose) {
    BodyDesc d;
    d.shapes = {{world.CreateBox(glm::vec3(0.5f)), {{0, 0, 3}}}};
    d.pose.position = {5, 0, 0};
    const BodyId body = world.CreateBody(d);
    // The shape's offset of 3 along z must not leak into the reported body pose, even though the
    // body has just this one shape.
    EXPECT_NEAR(world.GetPose(body).position.z, 0.0f, 1e-5f);
    // The box spans z from 2.5 to 3.5, so a ray at z = 0 passes it by.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kX, 100.0f));
    EXPECT_NEAR(world.Raycast({0, 0, 3}, kX, 100.0f)->distance, 4.5f, 1e-3f);
}

TEST_F(World, HeightFieldOriginIsTheFirstSampleAtHeightZero) {
    // 3 x 3 samples 2 units apart; centre sample raised to 4.
    const std::vector<float> heights = {1, 1, 1, 1, 4, 1, 1, 1, 1};
    BodyDesc d;
    // Three samples 2 units apart span 4 units, so with the body at (100, 0, 50) the field covers
    // x from 100 to 104 and z from 50 to 54. The raised middle sample lies at (102, 52).
    d.shapes = {{world.CreateHeightField(3, 3, heights, 2.0f, 2.0f), {}}};
    d.pose.position = {100, 0, 50};
    world.CreateBody(d);
    auto centre = world.Raycast({102, 50, 52}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->point.y, 4.0f, 1e-3f);
    // Starting 0.01 inside keeps the ray off the field's border. The ground climbs at most 3 over
    // 2 units there, so the height differs from 1 by about 0.015 at most.
    auto corner = world.Raycast({100.01f, 50, 50.01f}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->point.y, 1.0f, 0.05f);
    EXPECT_FALSE(world.Raycast({99, 50, 50}, {0, -1, 0}, 100.0f));  // outside the field
    // At a slope of 1.5 the normal's y is 1 / sqrt(1 + 1.5 * 1.5), about 0.55, and it is 1 if the
    // corner triangle is flat. The bound holds whichever way the cell is split.
    EXPECT_GT(corner->normal.y, 0.5f);
}

TEST_F(World, DestroyedBodiesVanishAndTheirHandlesGoStale) {
    const BodyId a = Box({5, 0, 0});
    world.DestroyBody(a);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kX, 100.0f));
    const BodyId b = Box({5, 0, 0});  // reuses the slot
    // The old handle must not equal the new one, or code still holding it would silently act on
    // another body.
    EXPECT_NE(a, b);
    EXPECT_FALSE(world.IsValid(a));
    EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f)->body, b);
    EXPECT_EQ(world.BodyCount(), 1u);
    // Disabling hides the body from queries without destroying it, so the same handle can bring it
    // back.
    world.SetEnabled(b, false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kX, 100.0f));
    world.SetEnabled(b, true);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, kX, 100.0f));
}

TEST_F(World, RayStartingInsideAShapeDoesNotReportIt) {
    BodyDesc d;
    d.shapes = {{world.CreateBox(glm::vec3(1.0f)), {}},
                {world.CreateSphere(1.0f), {{0, 5, 0}}},
                {world.CreateCapsule(0.5f, 3.0f), {{0, 10, 0}}}};
    world.CreateBody(d);
    // With a half height of 20 this box stands in the way of all three rays, so each has something
    // to hit after leaving the shape it starts in.
    const BodyId far = Box({10, 0, 0}, {0.5f, 20, 0.5f});
    for (float y : {0.0f, 5.0f, 10.0f}) {
        auto hit = world.Raycast({0, y, 0}, kX, 100.0f);
        ASSERT_TRUE(hit) << y;
        EXPECT_EQ(hit->body, far) << y;
        EXPECT_EQ(world.RaycastAll({0, y, 0}, kX, 100.0f).size(), 1u) << y;
    }
}

TEST_F(World, SphereCastAndOverlapSphere) {
    const BodyId box = Box({10, 0, 0});
    // The sphere's lowest point runs at 0.8 - 0.5 = 0.3, below the box top at 0.5, while a plain
    // ray at 0.8 passes over it.
    auto hit = world.SphereCast({0, 0.8f, 0}, 0.5f, kX, 100.0f);  // grazes the top of the box
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, box);
    EXPECT_FALSE(world.Raycast({0, 0.8f, 0}, kX, 100.0f));
    std::vector<PhysicsHit> found;
    // The sphere reaches down to 1.2 - 1 = 0.2, inside the box. At height 3 it reaches only to 2,
    // and the count must be 0 although the vector still held a hit from before.
    EXPECT_EQ(world.OverlapSphere({10, 1.2f, 0}, 1.0f, kAllLayers, true, found), 1u);
    EXPECT_EQ(found[0].body, box);
    EXPECT_EQ(world.OverlapSphere({10, 3, 0}, 1.0f, kAllLayers, true, found), 0u);
}

// --- Dynamics ---------------------------------------------------------------------------------

TEST_F(World, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float expected;  // dv.x for F = 10, m = 2, dt = 0.02
    };
    // The results are 0.1, 0.2, 5 and 10. Force and Acceleration scale with the step length, Force
    // and Impulse are divided by the mass.
    const Case cases[] = {{ForceMode::Force, 10.0f * 0.02f / 2.0f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    world.SetGravity(glm::vec3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const BodyId body = Sphere({0, 0, 0}, 0.5f, BodyType::Dynamic, 2.0f);
        world.AddForce(body, {10, 0, 0}, c.mode);
        world.Step(0.02f);
        EXPECT_NEAR(world.Velocity(body).x, c.expected, 1e-4f);
        world.Step(0.02f);  // forces do not carry over into the next step
        EXPECT_NEAR(world.Velocity(body).x, c.expected, 1e-4f);
        // Every case starts its sphere at the origin, so the last one has to go first or the two
        // would overlap and push each other.
        world.DestroyBody(body);
    }
}

TEST_F(World, TorqueModesChangeAngularVelocity) {
    world.SetGravity(glm::vec3(0.0f));
    const float inertia = 0.4f * 2.0f * 0.5f * 0.5f;  // solid sphere, m = 2, r = 0.5
    struct Case {
        ForceMode mode;
        float expected;
    };
    // With an inertia of 0.2 the results are 0.1, 0.02, 5 and 1; inertia takes the part that mass
    // plays for linear forces.
    const Case cases[] = {{ForceMode::Force, 1.0f * 0.02f / inertia},
                          {ForceMode::Acceleration, 1.0f * 0.02f},
                          {ForceMode::Impulse, 1.0f / inertia},
                          {ForceMode::VelocityChange, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const BodyId body = Sphere({0, 0, 0}, 0.5f, BodyType::Dynamic, 2.0f);
        world.AddTorque(body, {0, 1, 0}, c.mode);
        world.Step(0.02f);
        // The tolerance is relative because the expected values range from 0.02 to 5.
        EXPECT_NEAR(world.AngularVelocity(body).y, c.expected, c.expected * 1e-3f);
        world.DestroyBody(body);
    }
}

TEST_F(World, GravityCanBeSwitchedOffPerBody) {
    const BodyId falling = Sphere({0, 10, 0}, 0.5f);
    const BodyId floating = Sphere({5, 10, 0}, 0.5f);
    world.SetUseGravity(floating, false);
    // Fifty steps of 0.02 s make one second, so the falling body reaches -9.81 and drops about 5
    // units.
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_NEAR(world.Velocity(falling).y, -9.81f, 1e-3f);
    EXPECT_LT(world.GetPose(falling).position.y, 6.0f);
    // Exact equality is meant: with no force acting, the body must not drift at all.
    EXPECT_EQ(world.GetPose(floating).position.y, 10.0f);
    EXPECT_EQ(world.Velocity(floating), glm::vec3(0.0f));
    world.SetUseGravity(floating, true);
    // After a second at rest, gravity must act in the very next step, giving -0.1962.
    world.Step(0.02f);
    EXPECT_NEAR(world.Velocity(floating).y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(World, OneTinyStepMovesAFallingBodyByExactlyOneStep) {
    // Slow motion runs the fixed step at 0.0002 s: one Step is one integration of that length.
    const BodyId body = Sphere({0, 0, 0}, 0.1f);
    world.SetVelocity(body, {0, -5, 0});
    const float dt = 0.0002f;
    world.Step(dt);
    const float v = -5.0f - 9.81f * dt;
    EXPECT_NEAR(world.Velocity(body).y, v, 1e-6f);
    // Velocity is updated first and the new value moves the body. Using the old velocity would
    // give -0.001 instead of about -0.0010004, a gap larger than the tolerance.
    EXPECT_NEAR(world.GetPose(body).position.y, v * dt, 1e-7f);
    world.Step(0.0f);  // nothing happens on an empty step
    EXPECT_NEAR(world.GetPose(body).position.y, v * dt, 1e-7f);
}

TEST_F(World, DragSlowsBodiesAtAnyStepLength) {
    world.SetGravity(glm::vec3(0.0f));
    const BodyId body = Sphere({0, 0, 0}, 0.5f);
    world.SetDrag(body, 5.0f, 2.0f);
    world.SetVelocity(body, {10, 0, 0});
    world.SetAngularVelocity(body, {0, 4, 0});
    world.Step(0.02f);
    // Drag divides by 1 + drag * dt, here 10 / 1.1 = 9.09, where multiplying by 1 - drag * dt
    // would give 9. The division cannot reverse the velocity, however long the step.
    EXPECT_NEAR(world.Velocity(body).x, 10.0f / (1.0f + 5.0f * 0.02f), 1e-4f);
    EXPECT_NEAR(world.AngularVelocity(body).y, 4.0f / (1.0f + 2.0f * 0.02f), 1e-4f);
}

TEST_F(World, FrozenRotationAxesDoNotTurn) {
    world.SetGravity(glm::vec3(0.0f));
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.shapes = {{world.CreateBox({0.5f, 0.2f, 1.0f}), {}}};
    d.freeze = FreezeRotationX | FreezeRotationZ;
    const BodyId body = world.CreateBody(d);
    // The kick is equal on all three axes, so what remains shows the freeze alone: x and z must be
    // exactly zero while y keeps turning.
    world.AddTorque(body, {3, 3, 3}, ForceMode::VelocityChange);
    for (int i = 0; i < 20; ++i) world.Step(0.02f);
    const glm::vec3 w = world.AngularVelocity(body);
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_NEAR(w.y, 3.0f, 0.1f);
    const glm::quat q = world.GetPose(body).rotation;
    // With x and z of the quaternion near zero, the orientation is a pure turn about the y axis.
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
}

TEST_F(World, DynamicBodyLandsOnStaticGround) {
    Box({0, -0.5f, 0}, {10, 0.5f, 10});
    const BodyId ball = Sphere({0, 2, 0}, 0.5f);
    for (int i = 0; i < 200; ++i) world.Step(0.02f);
    // The ground's top is at y = 0, so the ball's centre comes to rest one radius above it.
    EXPECT_NEAR(world.GetPose(ball).position.y, 0.5f, 0.05f);
}

TEST_F(World, KinematicMotionPushesDynamicBodies) {
    world.SetGravity(glm::vec3(0.0f));
    const BodyId pusher = Box({0, 0, 0}, glm::vec3(0.5f), BodyType::Kinematic);
    const BodyId ball = Sphere({1.2f, 0, 0}, 0.5f);
    for (int i = 1; i <= 10; ++i) {
        // The target is set before each Step; 0.1 per 0.02 s amounts to 5 units per second. The
        // pusher's front face ends at x = 1.5, well past the ball's starting edge at 0.7.
        world.MoveKinematic(pusher, {{0.1f * i, 0, 0}});
        world.Step(0.02f);
    }
    EXPECT_GT(world.GetPose(ball).position.x, 1.3f);
    EXPECT_GT(world.Velocity(ball).x, 0.5f);
}

// --- Triggers ---------------------------------------------------------------------------------

TEST_F(World, TriggerReportsEachEntryOnceAndAgainAfterLeaving) {
    world.SetGravity(glm::vec3(0.0f));
    const BodyId trigger = Box({0, 0, 0}, glm::vec3(1.0f), BodyType::Static, 0, true);
    const BodyId ball = Sphere({-3, 0, 0}, 0.25f);
    world.SetVelocity(ball, {5, 0, 0});
    int entries = 0, exits = 0;
    // Events are added up after every single Step, since reading the lists only at the end of a
    // run would miss those of earlier steps.
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            world.Step(0.02f);
            for (const TriggerPair& p : world.TriggerEntries()) {
                EXPECT_EQ(p.trigger, trigger);
                EXPECT_EQ(p.other, ball);
                ++entries;
            }
            exits += static_cast<int>(world.TriggerExits().size());
        }
    };
    // The ball moves 0.1 per step and first touches the box at x = -1.25, so it stays inside for
    // the last few steps without being reported again.
    run(20);  // from x=-3 to x=-1: the ball's edge has reached the box
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 0);
    run(40);  // through and out the far side at x=+3
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_NEAR(world.GetPose(ball).position.x, 3.0f, 0.01f);  // no collision response
    world.SetVelocity(ball, {-5, 0, 0});
    // Thirty steps back bring the ball from x = 3 to x = 0, inside the box, which must count as a
    // new entry.
    run(30);
    EXPECT_EQ(entries, 2);
}

TEST_F(World, KinematicTriggerMeetsKinematicBodyAndDisablingForgetsTheOverlap) {
    const BodyId zone = Box({0, 0, 0}, glm::vec3(0.3f), BodyType::Kinematic, 0, true);
    const BodyId walker = Box({5, 0, 0}, glm::vec3(0.5f), BodyType::Kinematic);
    Box({0, -1, 0}, {10, 0.2f, 10});  // static ground under both: never reported
    std::vector<TriggerPair> seen;
    for (int i = 0; i <= 10; ++i) {
        // The half sizes 0.3 and 0.5 meet once the walker is closer than 0.8, so the entry comes
        // near the end, at x = 0.5, and must not repeat at x = 0.
        world.MoveKinematic(walker, {{5.0f - 0.5f * i, 0, 0}});
        world.Step(0.02f);
        seen.insert(seen.end(), world.TriggerEntries().begin(), world.TriggerEntries().end());
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].trigger, zone);
    EXPECT_EQ(seen[0].other, walker);
    world.SetEnabled(zone, false);
    world.Step(0.02f);
    // Switching the trigger off drops the overlap without an exit event, so code that pairs
    // entries with exits must handle this case itself. Switching it on again reports the same
    // overlap as a new entry.
    EXPECT_TRUE(world.TriggerExits().empty());
    world.SetEnabled(zone, true);
    world.Step(0.02f);
    EXPECT_EQ(world.TriggerEntries().size(), 1u);
}

TEST_F(World, TriggerEntriesNameTheCompoundChildThatEntered) {
    world.SetGravity(glm::vec3(0.0f));
    const BodyId zone = Box({0, 0, 0}, glm::vec3(0.5f), BodyType::Static, 0, true);
    BodyDesc d;
    d.type = BodyType::Kinematic;
    const ShapeId ball = world.CreateSphere(0.2f);
    d.shapes = {{ball, {{0, 0, 0}}}, {ball, {{0, 3, 0}}}};
    d.pose.position = {0, 5, 0};
    const BodyId animal = world.CreateBody(d);
    world.Step(0.02f);
    EXPECT_TRUE(world.TriggerEntries().empty());
    world.MoveKinematic(animal, {{0, -3, 0}});  // child 1 now sits in the zone
    world.Step(0.02f);
    // Child 0 travels from y = 5 to y = -3 in this one step, right across the zone, but where the
    // shapes end up is what counts, so only child 1 is reported.
    ASSERT_EQ(world.TriggerEntries().size(), 1u);
    EXPECT_EQ(world.TriggerEntries()[0].trigger, zone);
    EXPECT_EQ(world.TriggerEntries()[0].other, animal);
    EXPECT_EQ(world.TriggerEntries()[0].otherChild, 1);
}

TEST_F(World, ShapesOfOneBodyCanSitOnDifferentLayers) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    const ShapeId ball = world.CreateSphere(0.25f);
    d.shapes = {{ball, {{0, 0, 0}}}, {ball, {{2, 0, 0}}}};  // front one, then back one along +X
    d.pose.position = {10, 0, 0};
    const BodyId body = world.CreateBody(d);
    world.SetChildLayer(body, 0, 2);  // the front shape ignores rays
    EXPECT_EQ(world.ChildLayer(body, 0), 2);
    auto hit = world.Raycast({0, 0, 0}, kX, 100.0f, ~LayerBit(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->child, 1);
    // The back ball is centred at 10 + 2 and has radius 0.25, so it is met at 11.75 once the mask
    // skips the front one.
    EXPECT_NEAR(hit->distance, 11.75f, 0.02f);
    EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f)->child, 0);
    auto all = world.RaycastAll({0, 0, 0}, kX, 100.0f, ~LayerBit(2));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].child, 1);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, kX, 100.0f, LayerBit(5)));
    // Setting the body's layer also replaces the layer given to a single child, so child 0 is
    // found on layer 5 afterwards.
    world.SetLayer(body, 5);
    EXPECT_EQ(world.Raycast({0, 0, 0}, kX, 100.0f, LayerBit(5))->child, 0);
}

TEST_F(World, PointMassBodiesFallAndTakeForcesButTouchNothing) {
    Box({0, -0.5f, 0}, {10, 0.5f, 10});
    // No shapes are given, which makes the body a bare point mass.
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.pose.position = {0, 0.2f, 0};
    const BodyId point = world.CreateBody(d);
    // Half a second of falling covers about 1.28 units, from 0.2 to about -1.08, just past the
    // bound.
    for (int i = 0; i < 25; ++i) world.Step(0.02f);
    EXPECT_LT(world.GetPose(point).position.y, -1.0f);  // fell through the ground
    world.SetUseGravity(point, false);
    world.SetVelocity(point, glm::vec3(0.0f));
    world.AddForce(point, {0, 0, 4}, ForceMode::Impulse);
    world.Step(0.02f);
    // An impulse of 4 gives a speed of 4, so the mass left unset in the BodyDesc acts as 1.
    EXPECT_NEAR(world.Velocity(point).z, 4.0f, 1e-4f);
    // This puts the point straight in the path of the ray below, so it would be reported if it had
    // any shape.
    world.SetPose(point, {{0, 2, 0}});
    auto all = world.RaycastAll({0, 5, 0}, {0, -1, 0}, 100.0f);
    ASSERT_EQ(all.size(), 1u);  // the ground only
    EXPECT_NE(all[0].body, point);
}

TEST_F(World, ForceAtAPointOffCentreTurnsTheBodyAndFrozenPositionHolds) {
    world.SetGravity(glm::vec3(0.0f));
    const BodyId ball = Sphere({0, 0, 0}, 0.5f);
    world.AddForceAtPosition(ball, {0, 0, 1}, {0.5f, 0, 0}, ForceMode::Impulse);
    world.Step(0.02f);
    EXPECT_NEAR(world.Velocity(ball).z, 1.0f, 1e-4f);
    // With mass 1 and radius 0.5 the inertia is 0.1, so the spin is about -0.5 / 0.1 = -5, far
    // beyond the bound.
    EXPECT_LT(world.AngularVelocity(ball).y, -1.0f);  // r x F = (0.5,0,0) x (0,0,1) = -0.5 y
    world.SetFreeze(ball, FreezePositionZ);
    world.AddForce(ball, {1, 0, 1}, ForceMode::VelocityChange);
    world.Step(0.02f);
    // The ball was already moving at 1 along z, so the freeze must stop existing motion as well as
    // block the new push, while x is free to change.
    EXPECT_EQ(world.Velocity(ball).z, 0.0f);
    EXPECT_NEAR(world.Velocity(ball).x, 1.0f, 1e-4f);
}
