// Hit zones and the damage manager: damage per zone, death once, the kill award in both hunts,
// the dead body and the score board.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "state/PrefKeys.hpp"
#include "targets/DamageManager.hpp"
#include "targets/DeadBody.hpp"
#include "targets/HitZones.hpp"
#include "targets/ScoreManager.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Shoots zones of a bare animal with a disabled bullet and follows the damage into hit points,
// coins, kill count, dead body and score. AddZone hangs a box under the animal, and Hit strikes it
// at its centre; a frame must run between the two so the zone can find its manager. Other tests
// call ApplyDamage or AfterDead directly to choose the suffix themselves. ScoreBoard tests the
// award formula without an animal.
class Damage : public shottest::ShotWorld {
  protected:
    GameObject* animal_ = engine_.CreateGameObject("Deer");
    // Built from animal_, so it must stay declared after it: members are initialised in
    // declaration order.
    DamageManager* manager_ = animal_->AddComponent<DamageManager>();
    kits::ActionBullet* bullet_ = nullptr;

    Damage() {
        GameObject* b = engine_.CreateGameObject("Bullet");
        bullet_ = b->AddComponent<kits::ActionBullet>();
        bullet_->SetEnabled(false);  // held, as in the template: it only carries the numbers
        // Shot distance is measured from here, so a zone at (0, 1, 250) gives about 250.002.
        bullet_->pointShoot = {0, 0, 0};
    }
    template <typename Z>
    Z* AddZone(const std::string& name) {
        GameObject* go = Box(name, {0, 1, 250}, {1, 1, 1});
        go->transform().SetParent(&animal_->transform());
        return go->AddComponent<Z>();
    }
    void Hit(kits::HitReceiver& zone) {
        engine::RaycastHit h;
        h.point = zone.transform().position();
        zone.OnHit(h, *bullet_);
    }
};

// One hit on a fresh target of 100 hit points: left is 100 minus the truncated product of mult and
// damage.
struct MultCase {
    const char* name;
    float mult;
    int damage;
    int left;
};

class DamageMult : public Damage, public ::testing::WithParamInterface<MultCase> {};

TEST_P(DamageMult, ZoneDamageIsTheProductTruncated) {
    const MultCase& c = GetParam();
    auto* zone = AddZone<Hit_Head>("Head");
    zone->DamageMult = c.mult;
    bullet_->Damage = c.damage;
    Frames(1);  // the zone finds the manager of its root
    Hit(*zone);
    EXPECT_EQ(manager_->hp, c.left);
    EXPECT_FLOAT_EQ(manager_->distancedamage, glm::length(Vector3(0, 1, 250)));
}

// The last case tells truncation from rounding: 1.5 x 7 = 10.5 counts as 10 and leaves 90, where
// rounding up would leave 89.
INSTANTIATE_TEST_SUITE_P(Zones, DamageMult,
                         ::testing::Values(MultCase{"body", 1.f, 10, 90},
                                           MultCase{"organ", 3.f, 10, 70},
                                           MultCase{"three_times_seven", 3.f, 7, 79},
                                           MultCase{"one_and_a_half_times_seven", 1.5f, 7, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Damage, ZoneDefaultsAndHitNormalDoesNoDamage) {
    GameObject* go = engine_.CreateDetached("Zones");
    auto* body = go->AddComponent<Hit_Body>();
    EXPECT_EQ(body->Suffix, 0);
    EXPECT_FLOAT_EQ(body->DamageMult, 1.f);
    for (HitZone* z :
         std::vector<HitZone*>{go->AddComponent<Hit_Head>(), go->AddComponent<Hit_Brain>(),
                               go->AddComponent<Hit_Heart>(), go->AddComponent<Hit_Lungs>()}) {
        // Suffix 2 is the value for which AfterDead pays five times the score; 0, the body's, pays
        // it once.
        EXPECT_EQ(z->Suffix, 2);
        EXPECT_FLOAT_EQ(z->DamageMult, 3.f);
    }
    auto* plain = AddZone<Hit_Normal>("Antler");
    Frames(1);
    Hit(*plain);
    EXPECT_EQ(manager_->hp, 100);
}

TEST_F(Damage, FourthOrganHitKillsPays200OnceAndCountsOneKill) {
    auto* heart = AddZone<Hit_Heart>("Heart");
    // A balance that isn't zero shows that the award is added to the purse: 5 + 200 = 205.
    PlayerPrefs::SetInt(keys::Coins, 5);
    Frames(1);
    engine::LogCapture log;
    // Each hit takes 10 x 3 = 30, so three leave 10 and the fourth ends at -20.
    for (int i = 0; i < 3; ++i) Hit(*heart);
    EXPECT_EQ(manager_->hp, 10);
    EXPECT_FALSE(manager_->isDead);
    Hit(*heart);
    EXPECT_TRUE(manager_->isDead);
    // Every later route to death is tried: direct calls, another hit and the frame check. None may
    // pay or count again.
    for (int i = 0; i < 3; ++i) manager_->Dead(0);
    Hit(*heart);
    Frames(3);  // the frame check finds hp <= 0 again
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 205);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(manager_->hp, -20) << "a dead target takes no more damage";
    EXPECT_TRUE(log.contains("animal mode"));
    EXPECT_TRUE(log.contains("without a gameplay HUD")) << "the range has no HUD: logged";
}

TEST_F(Damage, ZombieHuntKillLeavesCoinsAndAnimalCountAndLogsAMissingManager) {
    LevelSelection1_KT1::mod = 1;
    // Neither zero nor the animal award, so both a reset and a payment would show.
    PlayerPrefs::SetInt(keys::Coins, 70);
    engine::LogCapture log;
    manager_->ApplyDamage(200, {}, 10.f, 0);
    EXPECT_TRUE(manager_->isDead);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 70);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_TRUE(log.contains("zombie mode"));
    EXPECT_TRUE(log.contains("without a GameManager"));
}

TEST_F(Damage, KillSwapsTheAnimalForAPosedDeadBodyAndBothGoAway) {
    GameObject* leg = engine_.CreateGameObject("Leg", &animal_->transform());
    leg->transform().SetLocalPosition({0.3f, 0.2f, 0.1f});
    animal_->transform().SetPosition({5, 0, 50});
    GameObject* templ = engine_.CreateDetached("DeadBodyFall");
    templ->AddComponent<DeadBody>();
    // This leg has no offset of its own, so the position checked below can only come from the
    // living animal's leg.
    engine_.CreateGameObject("Leg", &templ->transform());
    // Three entries make suffix 2 a valid index; with fewer, the kill would leave the animal
    // standing until the frame check.
    manager_->deadbody = {templ, templ, templ};
    engine::Ref<GameObject> living(animal_);

    manager_->ApplyDamage(150, {}, 10.f, 2);
    EXPECT_TRUE(animal_->activeSelf()) << "the rest of the bullet's step still sees it";
    Frames(1);
    EXPECT_FALSE(animal_->activeSelf()) << "hidden when the frame of the kill ends";
    GameObject* dead = nullptr;
    // The template carries a DeadBody too, so it is excluded by pointer; the scene test keeps out
    // detached objects.
    for (GameObject* go : engine_.objects())
        if (go != templ && go->GetComponent<DeadBody>() && go->scene()) dead = go;
    ASSERT_NE(dead, nullptr);
    // The raw pointer can't tell that its object was destroyed, but the Ref turns false.
    engine::Ref<GameObject> body(dead);
    EXPECT_EQ(dead->transform().position(), Vector3(5, 0, 50));
    EXPECT_EQ(dead->transform().Find("Leg")->position(), Vector3(5.3f, 0.2f, 50.1f));
    Frames(70);
    EXPECT_FALSE(living) << "removed a second after death";
    EXPECT_TRUE(body);
    // With the frames before it this makes 321, about 5.35 s; the check after 71 frames, about 1.2
    // s, still finds the body.
    Frames(250);
    EXPECT_FALSE(body) << "the dead body goes after five seconds";
}

TEST_F(Damage, SuffixOutsideTheTemplatesKeepsTheTargetAndTheFrameCheckKillsAgain) {
    GameObject* templ = engine_.CreateDetached("Dead");
    // With a single template, index 2 is out of range. Hit points are already at 100 - 150 = -50,
    // which is what the frame check acts on.
    manager_->deadbody = {templ};
    manager_->ApplyDamage(150, {}, 10.f, 2);
    EXPECT_TRUE(animal_->activeSelf()) << "no template for that kill";
    Frames(1);
    EXPECT_FALSE(animal_->activeSelf()) << "the frame check: a random valid template this time";
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(Damage, HeadKillHandsFiveTimesTheScoreToTheBoard) {
    auto* board = engine_.CreateGameObject("Score")->AddComponent<ScoreManager>();
    Frames(1);
    manager_->distancedamage = 100.f;
    manager_->AfterDead(2);
    // Distance 100 gives trunc(100 x 0.1) + 1 = 11, times 50 for suffix 2 and times 10 for suffix
    // 0. scorePlus holds the latest award alone, while Score adds them up to 660.
    EXPECT_EQ(board->scorePlus, (10 + 1) * 50);
    manager_->AfterDead(0);
    EXPECT_EQ(board->scorePlus, (10 + 1) * 10);
    EXPECT_EQ(board->Score, 550 + 110);
}

struct BoardCase {
    float distance;
    int score;
    int plus;
};

class ScoreBoard : public shottest::ShotWorld, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(ScoreBoard, DistanceBonusAndFactor) {
    auto* board = engine_.CreateGameObject("Score")->AddComponent<ScoreManager>();
    Frames(1);
    board->AddScore(GetParam().score, GetParam().distance);
    EXPECT_EQ(board->scorePlus, GetParam().plus);
    EXPECT_EQ(board->Score, GetParam().plus);
    EXPECT_FLOAT_EQ(board->BestDistance, GetParam().distance);
    EXPECT_TRUE(board->showdistance);
    // 200 frames are about 3.33 s, just past the banner's time.
    Frames(200);
    EXPECT_FALSE(board->showdistance) << "the banner goes after three seconds";
}

// The award is (trunc(distance x 0.1) + 1) x score x a factor for range. At 500 the factor is
// still 1 (51 x 10), at 500.5 it is 2, and 1000 keeps 2 (101 x 10 x 2). At 1200 it is 5 (121 x 10
// x 5) and at 1600 it is 10.
INSTANTIATE_TEST_SUITE_P(Distances, ScoreBoard,
                         ::testing::Values(BoardCase{1200.f, 10, 6050}, BoardCase{500.f, 10, 510},
                                           BoardCase{500.5f, 10, 1020}, BoardCase{1000.f, 10, 2020},
                                           BoardCase{1600.f, 10, 16100}, BoardCase{0.f, 10, 10}));

}  // namespace
