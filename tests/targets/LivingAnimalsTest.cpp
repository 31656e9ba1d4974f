// The living animal prefabs as a hunt spawns them: every species' calm version flees a shot,
// the fighters' charging versions reach a standing player and take his health through his
// DamageCharacter, and the territorial ones turn at 25 units. A hurt animal shows its health
// over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kits/ai/AnimalAI.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"
#include "targets/Change_Health_Bar.hpp"
#include "targets/DamageCharacter.hpp"
#include "targets/PrisonDogcontroller.hpp"

namespace {

using engine::Content;
using engine::GameObject;
using engine::Vector3;
using kits::AnimalAI;

constexpr float kFrame = 1.f / 60.f;

// Runs the real prefabs from the content folder on flat ground, with physics and navigation
// installed. No HUD is made here and the player has no health bar, so his health figures are the
// evidence. What outlives an engine (statics, time scale, loaded prefabs) is cleared around each
// test.
class LivingAnimals : public ::testing::Test {
  protected:
    engine::Engine engine_;
    engine::LogCapture log_;
    LivingAnimals() {
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
        // A fixed seed makes the draws from engine::Random repeat from run to run.
        engine::Random::InitState(3);
        Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        engine::PhysicsSystem::Ensure();
        engine::InstallNavigation(engine_);
        GameObject* ground = engine_.CreateGameObject("Ground");
        // The box is 1 thick and centred at -0.5, so its top lies at y = 0, the height the animals
        // are spawned at. It reaches 100 units each way from the origin, which leaves room for a
        // fleeing animal.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    }
    ~LivingAnimals() override {
        // This runs while engine_ still exists, since members are destroyed after the destructor's
        // body.
        Content::ClearPrefabCache();
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
    }
    // Takes a direction to face, not a point to look at. A prefab that fails to load is recorded
    // as a failure and returned as null, because a fatal assertion cannot be used in a function
    // that returns a value; callers have to check before using the result.
    GameObject* Spawn(const std::string& prefab, Vector3 at, Vector3 facing) {
        GameObject* templ = Content::Prefab(prefab);
        EXPECT_NE(templ, nullptr) << prefab;
        if (!templ) return nullptr;
        return engine_.Instantiate(*templ, at, engine::Quat::LookRotation(facing));
    }
    DamageCharacter* Player(Vector3 at) {
        GameObject* player = engine_.CreateGameObject("Player");
        player->tag = "Player";
        player->layer = 10;
        player->transform().SetPosition(at);
        return player->AddComponent<DamageCharacter>();
    }
    void Seconds(float s) {
        // The cast drops the fraction, so a wait can come out one frame short when the division
        // lands just under a whole number. Short waits are therefore coarse: 0.05 s is about three
        // frames.
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) engine_.Frame(kFrame);
    }
};

TEST_F(LivingAnimals, EveryCalmSpeciesRunsFromAShot) {
    for (const char* species : {"Stag", "Deer", "Zebra", "Boar", "Pig", "Fox", "Wolf", "Lion",
                                "Bear", "Hippo", "Rhinoceros", "Elephant"}) {
        GameObject* hunter = engine_.CreateGameObject("Player");
        hunter->tag = "Player";
        hunter->transform().SetPosition({0, 0, -30});
        // The animal faces away from the hunter, who stands 30 units behind it and so well inside
        // the noise's radius of 80.
        GameObject* animal = Spawn(std::string(species) + "Wild", {0, 0, 0}, {0, 0, 1});
        ASSERT_NE(animal, nullptr);
        auto* brain = animal->GetComponent<AnimalAI>();
        ASSERT_NE(brain, nullptr) << species;
        // The animal gets half a second to settle before the starting distance is measured.
        Seconds(0.5f);
        const float before =
            glm::length(animal->transform().position() - hunter->transform().position());
        AnimalAI::Noise(hunter->transform().position(), 80.f);
        Seconds(3.f);
        const float after =
            glm::length(animal->transform().position() - hunter->transform().position());
        EXPECT_EQ(brain->mind(), AnimalAI::Mind::Fleeing) << species;
        // From about 30 units it must be beyond about 38 after three seconds, which tells a real
        // flight from a few steps of wandering.
        EXPECT_GT(after, before + 8.f) << species << " ran away";
        engine::Destroy(animal);
        engine::Destroy(hunter);
        // The destroyed pair leaves at the end of this frame; without it the next species would
        // start with two objects tagged Player.
        engine_.Frame(kFrame);
    }
}

TEST_F(LivingAnimals, ChargingFightersReachAStandingPlayerAndLowerHisHealth) {
    for (const char* species : {"Lion", "Bear", "Wolf", "Hippo", "Rhinoceros", "Elephant",
                                "ZombieBear", "ZombieWolf", "ZombieHippo", "ZombieLion"}) {
        DamageCharacter* player = Player({0, 0, -20});
        GameObject* animal = Spawn(std::string(species) + "Charging", {0, 0, 5}, {0, 0, -1});
        ASSERT_NE(animal, nullptr);
        // The two start 25 units apart, so an animal has to average roughly 2.5 units a second to
        // arrive in time and strike.
        Seconds(10.f);
        EXPECT_LT(player->currentHealth, player->TotalHealth) << species;
        // A strong animal may kill the player within the ten seconds, and his death rightly stops
        // time, so the scale is checked only if he lives.
        if (!player->PlayerDied) {
            EXPECT_EQ(engine::Time::timeScale, 1.f);
        }
        engine::Destroy(animal);
        engine::Destroy(&player->gameObject());
        engine_.Frame(kFrame);
        // A death's hold on the time scale would otherwise freeze the next species before it could
        // move.
        timescale::Reset();
        engine::Time::timeScale = 1.f;
    }
}

TEST_F(LivingAnimals, TerritorialLionTurnsWhenThePlayerComesNear) {
    // At 40 units the player is well outside the 25 at which the lion turns, so the first second
    // must leave it calm.
    DamageCharacter* player = Player({0, 0, -40});
    GameObject* lion = Spawn("LionTerritorial", {0, 0, 0}, {1, 0, 0});
    Seconds(1.f);
    EXPECT_EQ(engine::GameObject::Find("LionCharging(Clone)"), nullptr);
    // Placed relative to where the lion is now, as it may have wandered: 20 units is inside the
    // limit wherever it stands. The pointer is not used after this, because the swap replaces the
    // calm animal with another object.
    player->transform().SetPosition(lion->transform().position() + Vector3(0, 0, -20));
    Seconds(0.1f);
    GameObject* angry = engine::GameObject::Find("LionCharging(Clone)");
    ASSERT_NE(angry, nullptr);
    EXPECT_TRUE(angry->GetComponent<AnimalAI>()->aggressive);
    Seconds(6.f);
    EXPECT_LT(player->currentHealth, player->TotalHealth);
}

TEST_F(LivingAnimals, GuardDogChasesAndItsBitesTakeTheStandingPlayersHealth) {
    DamageCharacter* player = Player({0, 0, -12});
    // The bites work through a trigger volume, so the player needs a body for it to meet.
    player->gameObject().AddComponent<engine::CharacterController>();
    GameObject* dog = Spawn("GuardDog", {0, 0, 0}, {0, 0, -1});
    auto* guard = dog->GetComponent<PrisonDogcontroller>();
    ASSERT_NE(guard, nullptr);
    ASSERT_TRUE(guard->enemycol) << "the bite volume is bound";
    Seconds(8.f);
    EXPECT_GE(guard->bites(), 2);
    EXPECT_LT(player->currentHealth, player->TotalHealth) << "its bites land through the volume";
    EXPECT_LE(glm::length(dog->transform().position() - player->transform().position()), 2.5f);
}

TEST_F(LivingAnimals, AHurtAnimalShowsItsHealthOverItUntilItDies) {
    GameObject* eye = engine_.CreateGameObject("FPSCamera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 1.7f, -30});
    eye->AddComponent<engine::Camera>();
    GameObject* lion = Spawn("LionCharging", {0, 0, 0}, {1, 0, 0});
    ASSERT_NE(lion, nullptr);
    auto* bar = lion->GetComponent<Change_Health_Bar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Healthbar) << "the prefab binds its own bar";
    // Held by handle: the dead animal goes, and its bar with it.
    engine::Ref<GameObject> frame(&bar->Healthbar->transform().parent()->gameObject());
    auto* brain = lion->GetComponent<AnimalAI>();
    Seconds(0.2f);
    EXPECT_FALSE(frame->activeSelf()) << "unhurt, no bar";

    // 25 off a full 100 leaves the bar at 0.75.
    brain->ApplyDamage(25.f);
    Seconds(0.05f);
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_FLOAT_EQ(bar->Healthbar->fillAmount(), 0.75f);
    // Over the animal on the screen: its top, above where the animal stands in the view.
    const auto* rect = frame->GetComponent<engine::ui::RectTransform>();
    const engine::Vector3 feet =
        eye->GetComponent<engine::Camera>()->WorldToScreenPoint(lion->transform().position());
    // The lion may shift a little, so x has 40 units of slack. In y the bar must stand at least 10
    // above the projected feet, which rules out a bar drawn at the animal's origin.
    EXPECT_NEAR(rect->anchoredPosition.x, feet.x, 40.f);
    EXPECT_GT(rect->anchoredPosition.y, feet.y + 10.f);

    // The camera keeps looking along +z, so from z = 30 the lion near the origin is behind it. The
    // bar is then expected far off to the left, not switched off.
    eye->transform().SetPosition({0, 1.7f, 30});  // the animal behind the view: off screen
    Seconds(0.05f);
    EXPECT_LT(rect->anchoredPosition.x, -1000.f);

    // 75 health is left, so 100 is enough to kill.
    brain->ApplyDamage(100.f);
    // One frame exactly: the frame object has to be caught already hidden but not yet destroyed. A
    // longer wait would empty the handle and the next check would stop the test.
    engine_.Frame(kFrame);
    ASSERT_TRUE(frame) << "hidden in the frame of the death, before the animal goes";
    EXPECT_FALSE(frame->activeSelf()) << "dead: the bar goes";
    Seconds(0.05f);
    EXPECT_FALSE(frame) << "and goes with the animal";
}

}  // namespace
