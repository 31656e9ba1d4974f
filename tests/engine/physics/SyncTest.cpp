// The physics sync skips what did not change: these check that what did change is still seen,
// far from the origin too, and that RaycastNonAlloc answers as RaycastAll does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

using namespace engine;

namespace {

constexpr Vector3 kDown{0, -1, 0};

// An animal as the hunt builds them: a kinematic root with a body box and a head ball on child
// objects.
struct Animal {
    GameObject* root;
    GameObject* body;
    GameObject* head;
    Animal(Engine& engine, Vector3 at) {
        root = engine.CreateGameObject("Animal");
        root->transform().SetPosition(at);
        root->AddComponent<Rigidbody>()->isKinematic = true;
        body = engine.CreateGameObject("Body", &root->transform());
        body->transform().SetLocalPosition({0, 1.0f, 0});
        body->AddComponent<BoxCollider>()->size = {2.0f, 1.2f, 0.8f};
        head = engine.CreateGameObject("Head", &root->transform());
        head->transform().SetLocalPosition({1.25f, 1.45f, 0});
        head->AddComponent<SphereCollider>()->radius = 0.3f;
    }
};

std::string HitName(Vector3 from, Vector3 dir, float length = 100.0f) {
    RaycastHit hit;
    if (!Physics::Raycast(from, dir, hit, length)) return "nothing";
    return hit.collider->gameObject().name;
}

TEST(PhysicsSync, ShapesFarFromTheOriginStayExactlyWhereTheyAreOnTheirBody) {
    // An animal walking about x = 300 for 500 steps, turning as it goes: its head ball must be
    // met from above exactly at its top, and missed just beside it, wherever it has walked.
    Engine engine;
    PhysicsSystem::Ensure();
    Animal deer(engine, {300.0f, 0.0f, -300.0f});
    double x = 300.0, z = -300.0;
    for (int step = 1; step <= 500; ++step) {
        const double heading = 0.01 * step;
        x += 0.06 * std::cos(heading);
        z += 0.06 * std::sin(heading);
        deer.root->transform().SetPositionAndRotation(
            {float(x), 0.0f, float(z)},
            Quat::AngleAxis(float(-heading * 180.0 / 3.14159265358979), {0, 1, 0}));
        PhysicsSystem::Current()->OnFixedStep(Time::fixedDeltaTime);
        if (step % 50 != 0) continue;
        SCOPED_TRACE("step " + std::to_string(step));
        const Vector3 centre = deer.head->transform().position();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(centre + Vector3(0, 10, 0), kDown, hit, 20.0f));
        EXPECT_EQ(hit.collider->gameObject().name, "Head");
        EXPECT_NEAR(hit.distance, 10.0f - 0.3f, 2e-3f);
        const Vector3 beside =
            centre + Vector3(0, 10, 0) + deer.root->transform().forward() * 0.33f;
        EXPECT_NE(HitName(beside, kDown, 10.5f), "Head");
    }
}

TEST(PhysicsSync, ChangedShapeNumbersTakeEffectAtTheNextStepWhereverTheColliderSits) {
    // A settled collider only has its numbers compared each step: a change to them, on a
    // compound's child or on a static collider, must still rebuild it.
    struct Case {
        std::string what;
        std::function<void(Animal&, GameObject& rock)> change;
        Vector3 from;  // a ray down that meets the changed shape only after the change
        std::string hits;
    };
    const Case cases[] = {
        {"the head ball grows",
         [](Animal& a, GameObject&) { a.head->GetComponent<SphereCollider>()->radius = 0.6f; },
         {1.25f + 0.45f, 5, 0},
         "Head"},
        {"the body box lengthens",
         [](Animal& a, GameObject&) { a.body->GetComponent<BoxCollider>()->size.x = 4.0f; },
         {-1.8f, 5, 0},
         "Body"},
        {"the body box moves on its object",
         [](Animal& a, GameObject&) {
             a.body->GetComponent<BoxCollider>()->center = {0, 0, 1.0f};
         },
         {0, 5, 1.3f},
         "Body"},
        {"the rock's capsule lies down",
         [](Animal&, GameObject& rock) { rock.GetComponent<CapsuleCollider>()->direction = 0; },
         {10.0f + 1.5f, 5, 0},
         "Rock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        PhysicsSystem::Ensure();
        Animal deer(engine, {0, 0, 0});
        GameObject* rock = engine.CreateGameObject("Rock");
        rock->transform().SetPosition({10.0f, 1.0f, 0});
        auto* capsule = rock->AddComponent<CapsuleCollider>();
        capsule->radius = 0.5f;
        capsule->height = 4.0f;
        engine.RunFrames(2, Time::fixedDeltaTime);
        EXPECT_EQ(HitName(c.from, kDown), "nothing");
        c.change(deer, *rock);
        engine.RunFrames(2, Time::fixedDeltaTime);
        EXPECT_EQ(HitName(c.from, kDown), c.hits);
    }
}

TEST(PhysicsSync, QueriesWithNothingMovedInBetweenStillSeeTheNextMove) {
    Engine engine;
    PhysicsSystem::Ensure();
    Animal deer(engine, {0, 0, 0});
    engine.RunFrames(1, Time::fixedDeltaTime);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HitName({1.25f, 5, 0}, kDown), "Head");
    // The head moves on its body (a bone), then the body moves: each seen by the next query.
    deer.head->transform().SetLocalPosition({-1.25f, 1.45f, 0});
    EXPECT_EQ(HitName({-1.25f, 5, 0}, kDown), "Head");
    EXPECT_EQ(HitName({-1.25f, 5, 0}, kDown), "Head");
    deer.root->transform().SetPosition({0, 0, 20});
    EXPECT_EQ(HitName({-1.25f, 5, 0}, kDown), "nothing");
    EXPECT_EQ(HitName({-1.25f, 5, 20}, kDown), "Head");
}

TEST(PhysicsSync, WhatMovesBesideTheBodiesIsSeenByTheNextQueryAndTheNextStep) {
    // While only rigidbodies move the sync looks at the bodies alone; any other change, made as
    // an animal walks on, must still reach the world before the next query or step.
    struct Case {
        std::string what;
        std::function<void(Engine&, Animal&, GameObject& rock)> change;
        Vector3 from;  // a ray down
        std::string hits;
    };
    const Case cases[] = {
        {"the rock's parent moves",
         [](Engine&, Animal&, GameObject& rock) {
             rock.transform().parent()->SetPosition({0, 0, 20});
         },
         {10, 5, 20},
         "Rock"},
        {"the rock moves while switched off",
         [](Engine& engine, Animal&, GameObject& rock) {
             rock.GetComponent<BoxCollider>()->SetEnabled(false);
             EXPECT_EQ(HitName({10, 5, 0}, kDown), "nothing");
             engine.RunFrames(1, Time::fixedDeltaTime);
             rock.transform().SetLocalPosition({10, 0.5f, -20});
             rock.GetComponent<BoxCollider>()->SetEnabled(true);
         },
         {10, 5, -20},
         "Rock"},
        {"the rock goes to the Ignore Raycast layer",
         [](Engine&, Animal&, GameObject& rock) { rock.layer = 2; },
         {10, 5, 0},
         "nothing"},
        {"the animal loses its rigidbody, then its root moves",
         [](Engine& engine, Animal& a, GameObject&) {
             engine.DestroyImmediate(a.root->GetComponent<Rigidbody>());
             engine.RunFrames(1, Time::fixedDeltaTime);
             a.root->transform().SetPosition({0, 0, -40});
         },
         {0, 5, -40},
         "Body"},
        {"the animal walks on with a trigger that follows it",
         [](Engine&, Animal& a, GameObject&) {
             a.root->transform().SetPosition({0, 0, 40});
         },
         {-3, 5, 40},
         "Scent"},
    };
    for (const bool byStep : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what + (byStep ? ", seen after a step" : ", seen by a query"));
            Engine engine;
            PhysicsSystem::Ensure();
            Animal deer(engine, {0, 0, 0});
            GameObject* scent = engine.CreateGameObject("Scent", &deer.root->transform());
            scent->transform().SetLocalPosition({-3, 1, 0});
            auto* ball = scent->AddComponent<SphereCollider>();
            ball->radius = 0.5f;
            ball->isTrigger = true;
            GameObject* cairn = engine.CreateGameObject("Cairn");
            GameObject* rock = engine.CreateGameObject("Rock", &cairn->transform());
            rock->transform().SetLocalPosition({10, 0.5f, 0});
            rock->AddComponent<BoxCollider>();
            // The animal walking before and after: steps and queries with only bodies moved.
            auto walk = [&](float x) { deer.root->transform().SetPosition({x, 0, 0}); };
            for (int i = 1; i <= 3; ++i) {
                walk(0.1f * float(i));
                engine.RunFrames(1, Time::fixedDeltaTime);
                EXPECT_EQ(HitName({10, 5, 0}, kDown), "Rock");
            }
            c.change(engine, deer, *rock);
            if (deer.root->transform().position().z == 0) walk(0.4f);
            if (byStep) engine.RunFrames(1, Time::fixedDeltaTime);
            EXPECT_EQ(HitName(c.from, kDown), c.hits);
        }
    }
}

TEST(PhysicsSync, RaycastNonAllocFillsTheCallersBufferWithWhatRaycastAllFinds) {
    Engine engine;
    PhysicsSystem::Ensure();
    Animal near(engine, {0, 0, 10});
    Animal far(engine, {0, 0, 30});
    engine.RunFrames(1, Time::fixedDeltaTime);
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<RaycastHit> buffer;
    const Vector3 from{0, 1, 0}, forward{0, 0, 1};
    EXPECT_EQ(Physics::RaycastNonAlloc(from, forward, buffer, 100.0f), 2);
    EXPECT_EQ(names(buffer), names(Physics::RaycastAll(from, forward, 100.0f)));
    EXPECT_EQ(names(buffer), (std::vector<std::string>{"Body", "Body"}));
    // A second query clears the buffer first and keeps its storage.
    const RaycastHit* storage = buffer.data();
    EXPECT_EQ(Physics::RaycastNonAlloc(from, forward, buffer, 20.0f), 1);
    EXPECT_EQ(buffer.size(), 1u);
    EXPECT_EQ(buffer.data(), storage);
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 50, 0}, forward, buffer, 100.0f), 0);
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
