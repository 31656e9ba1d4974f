// Health of the characters that fight back, on the player's rig as a hunt wires it: the
// attack volume's ten contacts, the bar, death that fails once and freezes the game, enemy
// deaths, a lion hit through "Damage", the aggression swap at 25 units, the guard dog's bites,
// and the watcher that clears an animal whose brain is gone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animator.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/ui/Image.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "kits/ai/AnimalAI.hpp"
#include "level/ObjectiveHandler.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"
#include "targets/AiWatchers.hpp"
#include "targets/Change_Health_Bar.hpp"
#include "targets/DamageCharacter.hpp"
#include "targets/PrisonDogcontroller.hpp"
#include "targets/damageGiver.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

// The frame counts in these tests rest on this step: 31 frames are just over 0.5 s and 70 are
// about 1.17 s.
constexpr float kFrame = 1.f / 60.f;

// Each test gets its own engine, with a HUD handler and a hidden blood overlay ready before any
// fighter is made. Game statics, the time-scale holds and the time scale belong to the process,
// not the engine, so they are reset on both sides: a player's death leaves the scale at 0, which
// would freeze the next test.
class Fighters : public ::testing::Test {
  protected:
    engine::Engine engine_;
    engine::LogCapture log_;
    GamePlay_UI_Handler_KT1* hud_ = nullptr;
    GameObject* blood_ = nullptr;

    Fighters() {
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
        engine::PhysicsSystem::Ensure();
        GameObject* controller = engine_.CreateGameObject("GameController");
        controller->tag = "GameController";
        hud_ = controller->AddComponent<GamePlay_UI_Handler_KT1>();
        // Set by hand, so the handler can be reached before a frame has run.
        GamePlay_UI_Handler_KT1::instance = hud_;
        blood_ = engine_.CreateGameObject("Blood");
        // Hidden at the start, so a test that finds it active knows a hit has shown it.
        blood_->SetActive(false);
        hud_->BloodImage = blood_;
    }
    ~Fighters() override {
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
    }
    // The player with health, a bar in its frame, and a body the attack volume can meet.
    DamageCharacter* Player() {
        GameObject* player = engine_.CreateGameObject("Player");
        player->tag = "Player";
        player->AddComponent<engine::BoxCollider>();
        auto* health = player->AddComponent<DamageCharacter>();
        GameObject* frame = engine_.CreateGameObject("HealthFrame");
        // The bar's parent is what damage shows and death hides. It starts hidden so that the
        // first hit visibly opens it.
        frame->SetActive(false);
        GameObject* bar = engine_.CreateGameObject("Bar", &frame->transform());
        health->HealthBar = bar->AddComponent<engine::ui::Image>();
        return health;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    // Counts matching lines, not occurrences: a line holding the text twice still adds one.
    size_t Logged(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : log_.lines()) n += line.find(text) != std::string::npos;
        return n;
    }
};

// The contacts are made by calling OnTriggerEnter directly, so the count does not depend on
// physics finding an overlap. Each takes 10 of 100: nine leave 10 and a bar at 10/100 = 0.1, and
// the tenth brings health to 0, which is already death.
TEST_F(Fighters, TenContactsKillAHundredHealthPlayerAndTheNinthLeavesATenth) {
    DamageCharacter* player = Player();
    GameObject* jaws = engine_.CreateGameObject("Jaws");
    auto* volume = jaws->AddComponent<damageGiver>();
    auto* body = player->GetComponent<engine::BoxCollider>();
    // A frame runs before the first contact so that the volume has picked up its overlay.
    Frames(1);
    EXPECT_EQ(volume->DamageImage.get(), blood_) << "the overlay comes from the HUD";
    for (int i = 1; i <= 9; ++i) volume->OnTriggerEnter(*body);
    EXPECT_FLOAT_EQ(player->currentHealth, 10.f);
    EXPECT_NEAR(player->HealthBar->fillAmount(), 0.1f, 1e-6f);
    EXPECT_TRUE(blood_->activeSelf());
    EXPECT_TRUE(player->HealthBar->transform().parent()->gameObject().activeSelf()) << "hurt";
    Frames(70);
    EXPECT_FALSE(blood_->activeSelf()) << "the overlay goes after a second";
    EXPECT_FALSE(player->PlayerDied);
    volume->OnTriggerEnter(*body);
    EXPECT_TRUE(player->PlayerDied);
    EXPECT_EQ(engine::Time::timeScale, 0.f);
    EXPECT_TRUE(timescale::IsHeldBy(timescale::Holder::Death));
    EXPECT_FALSE(player->HealthBar->transform().parent()->gameObject().activeSelf());
}

TEST_F(Fighters, DamageAfterDeathFailsTheLevelOnlyOnceAndOtherTagsAreIgnored) {
    DamageCharacter* player = Player();
    GameObject* jaws = engine_.CreateGameObject("Jaws");
    auto* volume = jaws->AddComponent<damageGiver>();
    GameObject* deer = engine_.CreateGameObject("Deer");
    auto* deerBody = deer->AddComponent<engine::BoxCollider>();
    Frames(1);
    // The deer is untagged, so the contact must end before the overlay is touched.
    volume->OnTriggerEnter(*deerBody);
    EXPECT_FALSE(blood_->activeSelf()) << "only the player is hurt";
    player->ApplyDamage(150.f);
    // Health after the fatal blow is read back, not assumed to be 100 - 150 = -50. The check below
    // then needs only the difference: two more hits of 10 still lower it by 20, so damage goes on
    // being subtracted after death while the bar stays at 0.
    const float afterDeath = player->currentHealth;
    player->ApplyDamage(10.f);
    player->ApplyDamage(10.f);
    EXPECT_TRUE(player->PlayerDied);
    EXPECT_FLOAT_EQ(player->currentHealth, afterDeath - 20.f);
    EXPECT_EQ(player->HealthBar->fillAmount(), 0.f) << "below zero shows as empty";
    EXPECT_EQ(Logged("player died"), 0u) << "the HUD was there";
}

TEST_F(Fighters, EnemyDeathCountsForTheObjectivesAndLeavesItsBody) {
    GameObject* enemy = engine_.CreateGameObject("Guard");
    enemy->tag = "Enemy";
    auto* health = enemy->AddComponent<DamageCharacter>();
    GameObject* bar =
        engine_.CreateGameObject("Bar", &engine_.CreateGameObject("Frame")->transform());
    health->HealthBar = bar->AddComponent<engine::ui::Image>();
    GameObject* corpse = engine_.CreateGameObject("GuardDead");
    // The template is parked far below the scene. Its copy is told from it by name, since the copy
    // carries the "(Clone)" ending.
    corpse->transform().SetPosition({0, -100, 0});
    health->DeathObject = corpse;
    Frames(1);
    health->ApplyDamage(100.f);
    // No objective handler exists in this test, so this single log line is the evidence that the
    // death reached the objective count, and did so once.
    EXPECT_EQ(Logged("enemy killed without an objective handler"), 1u);
    // Destroyed objects leave at the end of a frame, so the guard is looked up only after another
    // one has run.
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("Guard"), nullptr) << "replaced by its dead body";
    EXPECT_NE(engine::GameObject::Find("GuardDead(Clone)"), nullptr);
    EXPECT_EQ(engine::Time::timeScale, 1.f) << "an enemy's death freezes nothing";
}

TEST_F(Fighters, HealthBarMirrorsTheAnimalsBrainAndHidesAtZero) {
    GameObject* lion = engine_.CreateGameObject("Lion");
    auto* brain = lion->AddComponent<kits::AnimalAI>();
    // Set before the first frame, when the mirror takes its total from the brain. With 80 as the
    // total, 20 left gives 20/80 = 0.25; a fixed total of 100 would give 0.2.
    brain->startingHealth = 80.f;
    auto* mirror = lion->AddComponent<Change_Health_Bar>();
    GameObject* frame = engine_.CreateGameObject("Frame", &lion->transform());
    mirror->Healthbar =
        engine_.CreateGameObject("Bar", &frame->transform())->AddComponent<engine::ui::Image>();
    Frames(1);
    EXPECT_FLOAT_EQ(mirror->TotalHealth, 80.f);
    brain->currentHealth = 20.f;
    // The brain's health was written directly, so the mirror is asked to refresh by hand and no
    // frame has to run.
    mirror->ChangeHealthBar();
    EXPECT_FLOAT_EQ(mirror->Healthbar->fillAmount(), 0.25f);
    EXPECT_TRUE(frame->activeSelf());
    brain->currentHealth = 0.f;
    mirror->ChangeHealthBar();
    EXPECT_FALSE(frame->activeSelf());
}

// The limit is strict: at 25 units the calm lion stays, at 24.9 it is replaced. The player stands
// at the origin, so the lion's z is the distance. Both cases share one engine, which is why each
// ends by clearing the scene.
TEST_F(Fighters, AggressionSwapHappensInsideTwentyFiveUnitsNotAtThem) {
    struct Case {
        float distance;
        bool swaps;
    };
    for (Case c : {Case{25.f, false}, Case{24.9f, true}}) {
        GameObject* player = engine_.CreateGameObject("Player");
        player->tag = "Player";
        GameObject* calm = engine_.CreateGameObject("Lion");
        calm->transform().SetPosition({0, 0, c.distance});
        auto* swap = calm->AddComponent<ChangeAi>();
        GameObject* angry = engine_.CreateGameObject("LionAngry");
        angry->transform().SetPosition({0, -100, 0});
        swap->AggrasiveModel = angry;
        Frames(1);
        EXPECT_EQ(engine::GameObject::Find("LionAngry(Clone)") != nullptr, c.swaps) << c.distance;
        Frames(1);
        EXPECT_EQ(engine::GameObject::Find("Lion") == nullptr, c.swaps) << c.distance;
        int copies = 0;
        for (GameObject* go : engine_.objects()) copies += go->name == "LionAngry(Clone)";
        EXPECT_EQ(copies, c.swaps ? 1 : 0) << "one swap, however many frames it waits";
        // The loop walks a copy of the list, so it stays valid whatever Destroy does to the
        // engine's own.
        for (GameObject* go : std::vector<GameObject*>(engine_.objects())) engine::Destroy(go);
        Frames(1);
        // The sweep took the GameController too, so the static must not go on naming its HUD. The
        // fixture's hud_ and blood_ point to destroyed objects from here on and must not be used
        // in this test.
        GamePlay_UI_Handler_KT1::instance = nullptr;
    }
}

TEST_F(Fighters, AnimalWhoseBrainIsGoneDisappearsNextFrame) {
    GameObject* boar = engine_.CreateGameObject("Boar");
    auto* brain = boar->AddComponent<kits::AnimalAI>();
    boar->AddComponent<CheckAIWorking>();
    // Two quiet frames first show that the watcher leaves an animal alone while its brain is
    // there.
    Frames(2);
    EXPECT_NE(engine::GameObject::Find("Boar"), nullptr);
    brain->ApplyDamage(1000.f);
    Frames(1);  // the brain goes at the end of this frame
    Frames(1);  // the watcher sees it gone
    EXPECT_EQ(engine::GameObject::Find("Boar"), nullptr);
}

TEST_F(Fighters, GuardDogBitesAfterMoreThanItsRateInReachAndAgainEachTime) {
    GameObject* player = engine_.CreateGameObject("Player");
    player->tag = "Player";
    GameObject* dog = engine_.CreateGameObject("Dog");
    dog->transform().SetPosition({0, 0, 1.5f});  // inside the stopping distance of 2
    auto* guard = dog->AddComponent<PrisonDogcontroller>();
    guard->punchRate = 1.f;
    guard->enemycol = dog->AddComponent<engine::CapsuleCollider>();
    // Closed before the first bite, so finding it enabled later means that a bite opened it.
    guard->enemycol->SetEnabled(false);
    int frames = 0;
    // The cap makes a dog that never bites fail at the count below instead of looping for ever.
    while (guard->bites() == 0 && frames < 200) {
        engine_.Frame(kFrame);
        ++frames;
    }
    // rate passes 1 after 61 frames of 1/60 s, and the bite comes the frame after.
    EXPECT_EQ(frames, 62);
    EXPECT_FALSE(guard->enemycol->enabled());
    Frames(31);
    EXPECT_TRUE(guard->enemycol->enabled()) << "the bite volume opens 0.5 s in";
    // This is 91 frames after the first bite. The second began at frame 62, but its own opening is
    // due half a second later, near frame 92, so the volume is read in the short gap between the
    // two.
    Frames(60);
    EXPECT_FALSE(guard->enemycol->enabled()) << "and closes at 1.5 s";
    // Out of reach the count neither grows nor resets.
    const float kept = guard->rate;
    dog->transform().SetPosition({0, 0, 10});
    // Two seconds is longer than the punch rate of 1, so a count still growing out of reach would
    // show as a third bite.
    Frames(120);
    EXPECT_FLOAT_EQ(guard->rate, kept);
    EXPECT_EQ(guard->bites(), 2) << "the second came 62 frames after the first";
}

}  // namespace
