// The animal brain on a real navigation mesh: wandering, fleeing from a shot, charging and
// attacking the hunter, cover that hides him, death, and the same walks for the same seed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "kits/ai/AnimalAI.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using kits::AnimalAI;

// What the hunter's health sees of an attack.
class Wound : public engine::Behaviour {
  public:
    float taken = 0.f;
    int blows = 0;
    // Keeps the sum and the count apart, so a test can check that every blow carried the full
    // attackDamage: taken must equal blows times that amount.
    void ApplyDamage(float d) {
        taken += d;
        ++blows;
    }
    // Makes ApplyDamage known by name, which is how a damage message finds it on a component whose
    // type the sender does not know.
    static void Reflect(engine::TypeBuilder<Wound>& t) {
        t.method("ApplyDamage", &Wound::ApplyDamage);
    }
};
LONGSHOT_COMPONENT(Wound, engine::Behaviour)

constexpr float kFrame = 1.f / 60.f;

// A flat field with physics and navigation in place before any animal is made. The ground box is 1
// thick and centred at y = -0.5, so its top is at y = 0, where the tests put the animals' and the
// hunter's feet; it reaches 80 units from the origin each way. The fixed seed makes the random
// choices the same on each run.
class Field : public ::testing::Test {
  protected:
    engine::Engine engine_;
    engine::LogCapture log_;
    Field() {
        engine::Random::InitState(7);
        engine::PhysicsSystem::Ensure();
        engine::InstallNavigation(engine_);
        Box("Ground", {0, -0.5f, 0}, {160, 1, 160});
    }
    // The position is the centre of the box, so a wall standing on the ground needs y at half its
    // height, such as 1.5 for a height of 3.
    GameObject* Box(const char* name, Vector3 at, Vector3 size) {
        GameObject* go = engine_.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    GameObject* Hunter(Vector3 at) {
        GameObject* go = engine_.CreateGameObject("Player");
        go->tag = "Player";
        go->layer = 10;
        go->transform().SetPosition(at);
        go->AddComponent<Wound>();
        return go;
    }
    // The position is set before the agent is added, and the agent before the brain that walks
    // with it. Fields other than aggressive keep their defaults unless a test changes them.
    AnimalAI* Animal(Vector3 at, bool aggressive = false) {
        GameObject* go = engine_.CreateGameObject("Animal");
        go->layer = 8;
        go->transform().SetPosition(at);
        go->AddComponent<engine::NavMeshAgent>();
        auto* ai = go->AddComponent<AnimalAI>();
        ai->aggressive = aggressive;
        return ai;
    }
    // The division is cut to a whole number, so a run can come out one frame short; limits in the
    // tests should leave room for that.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) engine_.Frame(kFrame);
    }
    static float Apart(const GameObject& a, const engine::Component& b) {
        return glm::length(a.transform().position() - b.transform().position());
    }
};

TEST_F(Field, CalmAnimalGrazesAndWandersNearHome) {
    AnimalAI* deer = Animal({0, 0, 0});
    // Equal limits fix each grazing pause at one second, so several walks fit into the 20 s.
    deer->grazeMin = deer->grazeMax = 1.f;
    deer->wanderRadius = 10.f;
    bool walked = false;
    for (int i = 0; i < 60 * 20; ++i) {
        engine_.Frame(kFrame);
        // Gathered over all frames, because the animal may well be grazing again when the loop
        // ends.
        walked |= deer->mind() == AnimalAI::Mind::Wandering;
        // One unit of slack over the wander radius of 10, checked every frame and not just at the
        // end.
        ASSERT_LT(glm::length(deer->transform().position()), 11.f) << "stays within its range";
    }
    EXPECT_TRUE(walked);
    EXPECT_EQ(deer->currentHealth, deer->startingHealth);
}

TEST_F(Field, CalmAnimalThatHearsAShotThirtyMetresAwayRunsFromTheHunter) {
    GameObject* hunter = Hunter({0, 0, -30});
    AnimalAI* deer = Animal({0, 0, 0});
    deer->sightRange = 0.f;  // it does not see him: only the shot tells
    Seconds(0.5f);
    // Shows that the hunter's presence alone, 30 units off, does not start the flight.
    EXPECT_NE(deer->mind(), AnimalAI::Mind::Fleeing);
    const float before = Apart(*hunter, *deer);
    // The noise carries 80 units and the deer is 30 away. Its mind changes within this call,
    // before another frame runs.
    AnimalAI::Noise(hunter->transform().position(), 80.f);
    EXPECT_EQ(deer->mind(), AnimalAI::Mind::Fleeing);
    Seconds(3.f);
    EXPECT_GT(Apart(*hunter, *deer), before + 10.f) << "ran away at a run";
    // Three seconds of the flight have passed already, so this goes well beyond fleeTime.
    Seconds(deer->fleeTime + 1.f);
    EXPECT_NE(deer->mind(), AnimalAI::Mind::Fleeing) << "calms down after a while";
}

// The wall stands halfway between the two, 6 wide and 3 high with its foot on the ground, and so
// cuts the line of sight. The two cases are otherwise the same, which leaves the wall as the only
// cause of a different outcome.
TEST_F(Field, CoverHidesTheHunterAndOpenGroundDoesNot) {
    struct Case {
        bool wall;
        bool flees;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        GameObject* hunter = Hunter({0, 0, 20});
        AnimalAI* deer = Animal({0, 0, 0});
        deer->transform().SetForward({0, 0, 1});  // looking at him
        deer->grazeMin = deer->grazeMax = 100.f;  // no walking off
        GameObject* wall = c.wall ? Box("Wall", {0, 1.5f, 10}, {6, 3, 1}) : nullptr;
        Seconds(1.f);
        EXPECT_EQ(deer->mind() == AnimalAI::Mind::Fleeing, c.flees) << "wall " << c.wall;
        engine::Destroy(hunter);
        engine::Destroy(&deer->gameObject());
        if (wall) engine::Destroy(wall);
        // Runs a frame after the Destroy calls so that this case's hunter and wall are gone before
        // the next case is built.
        engine_.Frame(kFrame);
    }
}

TEST_F(Field, ChargingAnimalReachesAStandingHunterAndHurtsHim) {
    GameObject* hunter = Hunter({0, 0, -25});
    AnimalAI* lion = Animal({0, 0, 10}, true);
    lion->transform().SetForward({0, 0, -1});  // it has him in view
    lion->attackDamage = 12.f;
    // Time enough to cover the 35 units between them and then land at least three blows.
    Seconds(12.f);
    auto* wound = hunter->GetComponent<Wound>();
    EXPECT_LE(Apart(*hunter, *lion), lion->attackRange + 0.5f) << "it came to him";
    EXPECT_GE(wound->blows, 3);
    EXPECT_FLOAT_EQ(wound->taken, 12.f * static_cast<float>(wound->blows));
    // The animal's own count must agree with what the hunter felt: no blow counted that did not
    // arrive, and none sent twice.
    EXPECT_EQ(lion->attacksLanded(), wound->blows);
}

TEST_F(Field, AggressiveAnimalWithTheHuntersScentStalksHimFromOutOfSight) {
    // He stands beyond its sight and its charge range, behind a wall, and it faces away: only
    // the scent brings it to him.
    struct Case {
        float scentRange;
        bool reaches;
    };
    // The distance is 70 units, so a scent range of 120 covers it and 0 gives no scent at all.
    for (Case c : {Case{0.f, false}, Case{120.f, true}}) {
        GameObject* hunter = Hunter({0, 0, -70});
        GameObject* wall = Box("Wall", {0, 2, -40}, {12, 4, 1});
        AnimalAI* rhino = Animal({0, 0, 0}, true);
        rhino->transform().SetForward({0, 0, 1});
        rhino->scentRange = c.scentRange;
        // Keeps chance out of the case without scent: wandering 3 units from home still leaves it
        // about 67 away, well over the 50 checked below.
        rhino->wanderRadius = 3.f;
        Seconds(30.f);
        auto* wound = hunter->GetComponent<Wound>();
        if (c.reaches) {
            EXPECT_LE(Apart(*hunter, *rhino), rhino->attackRange + 0.5f) << "it came round";
            EXPECT_GE(wound->blows, 1);
        } else {
            EXPECT_GT(Apart(*hunter, *rhino), 50.f);
            EXPECT_EQ(wound->blows, 0);
        }
        engine::Destroy(hunter);
        engine::Destroy(wall);
        engine::Destroy(&rhino->gameObject());
        engine_.Frame(kFrame);
    }
}

TEST_F(Field, AttackOnlyLandsOnTheTagItAttacksAndOnlyWhenAggressive) {
    GameObject* hunter = Hunter({0, 0, 2});
    AnimalAI* lion = Animal({0, 0, 0}, true);
    // This is the hunter's own tag, so the count of zero at the end cannot come from a tag that
    // does not match.
    lion->attackTag = "Player";
    Seconds(0.2f);
    lion->SetAggressive(false);  // calmed: what it does next is not an attack
    Seconds(5.f);
    EXPECT_EQ(hunter->GetComponent<Wound>()->blows, 0);
}

TEST_F(Field, DeadAnimalsBrainIsGoneTheNextFrame) {
    AnimalAI* boar = Animal({0, 0, 0});
    engine_.Frame(kFrame);
    // Taken while the brain still exists: the object outlives its AnimalAI, and boar must not be
    // used after the next frame.
    GameObject& body = boar->gameObject();
    // Health goes from 100 to 60 and then to exactly 0, which already counts as death; the mind
    // changes at once, the component goes a frame later.
    boar->ApplyDamage(40.f);
    EXPECT_FLOAT_EQ(boar->currentHealth, 60.f);
    boar->ApplyDamage(60.f);
    EXPECT_EQ(boar->mind(), AnimalAI::Mind::Dead);
    engine_.Frame(kFrame);
    EXPECT_EQ(body.GetComponent<AnimalAI>(), nullptr);
}

TEST_F(Field, SameSeedSameWalks) {
    auto walk = [&] {
        // Seeds again at the start of each walk, since the first one has used up random numbers.
        engine::Random::InitState(99);
        std::vector<AnimalAI*> herd;
        for (int i = 0; i < 4; ++i) {
            // Four animals 6 apart, at x = -9, -3, 3 and 9. Their graze limits differ, so the
            // length of each pause is drawn at random too.
            herd.push_back(Animal({static_cast<float>(i) * 6.f - 9.f, 0, 0}));
            herd.back()->grazeMin = 0.5f;
            herd.back()->grazeMax = 2.f;
        }
        Seconds(15.f);
        std::vector<Vector3> out;
        for (AnimalAI* a : herd) {
            out.push_back(a->transform().position());
            engine::Destroy(&a->gameObject());
        }
        // Clears the first herd away before the second starts; animals left standing could get in
        // its way and change the paths.
        engine_.Frame(kFrame);
        return out;
    };
    const auto first = walk();
    const auto second = walk();
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, without a tolerance: the same seed and the same frame steps must give the
    // same floats.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
    // Without this the test would also pass for animals that never moved.
    EXPECT_NE(first[0], Vector3(-9, 0, 0)) << "they did walk";
}

}  // namespace
