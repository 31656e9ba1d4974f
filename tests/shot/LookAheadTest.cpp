// The followed bullet's look-ahead components: letting the camera go, the zone award, the zone
// flags and the slow motion they ask for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "shooting/Gun.hpp"
#include "shooting/bulletRayHit.hpp"
#include "shooting/bulletRayHit1.hpp"
#include "shooting/bulletRayHit2.hpp"
#include "shooting/follow.hpp"
#include "state/PrefKeys.hpp"
#include "targets/DamageManager.hpp"
#include "targets/HitZones.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace shottest {
// Notes the time scale in its physics step (placed after the component it watches).
class ScaleProbe : public engine::Behaviour {
  public:
    std::vector<float>* seen = nullptr;  // outlives the bullet
    void FixedUpdate() override {
        // The null check covers a probe whose step runs before a test has given it a list. With
        // the list set, each physics step adds one entry.
        if (seen) seen->push_back(engine::Time::timeScale);
    }
    static void Reflect(engine::TypeBuilder<ScaleProbe>&) {}
};
}  // namespace shottest

LONGSHOT_COMPONENT(shottest::ScaleProbe, engine::Behaviour)

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using shottest::ScaleProbe;

class LookAhead : public shottest::ShotWorld {
  protected:
    // A bullet standing at `at` facing +Z; it flies only when `fly`.
    GameObject* Bullet(Vector3 at, bool fly = false) {
        // Position is set before the flight is added, because switching the flight on can already
        // look ahead from where the bullet stands. Without `fly` the object has no flight
        // component, so a test can keep it at a fixed distance from a zone.
        GameObject* b = engine_.CreateGameObject("Bullet");
        b->tag = "Bullet";
        b->transform().SetPosition(at);
        if (fly) {
            auto* flight = b->AddComponent<kits::ActionBullet>();
            flight->SetEnabled(false);
            flight->SetEnabled(true);
        }
        return b;
    }
    // Runs frames until at least `steps` physics steps have passed.
    void Steps(int steps) {
        // A frame may hold no physics step or several, so progress is read from the fixed clock
        // and a frame that moves it counts once. The loop gives up without failing if the clock
        // stands still. `steps` falls as it counts and the limit falls with it: Steps(5) starts
        // with 50 frames to spend and has a limit of 10 for the last step.
        for (int i = 0; i < 10 * steps; ++i) {
            const double before = engine::Time::fixedTimeAsDouble;
            Frames(1);
            if (engine::Time::fixedTimeAsDouble > before && --steps == 0) return;
        }
    }
};

// The rock's near face is at z = 98, in front of the heart at 200, so the first ray stops at the
// rock. The follow flag must drop in that first step. The five further steps show that the heart
// behind is not paid for later.
TEST_F(LookAhead, FollowedBulletWhoseFirstRayMeetsARockLetsGoAndNeverPays) {
    Hud();
    Box("Rock", {0, 0, 100}, {4, 4, 4});
    Zone("Heart", {0, 0, 200}, "Heart");
    auto* ray = Bullet({0, 0, 0})->AddComponent<bulletRayHit>();
    follow::followChk = true;
    Steps(1);
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(ray->firstDetecte);
    Steps(5);
    // The fixture empties the preferences and an absent key reads 0, so 0 here means that no award
    // was written.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 0);
    EXPECT_FALSE(bulletRayHit::Bullet_hitted);
}

TEST_F(LookAhead, BrainHalfAUnitAheadPays200OnceAndShowsTheBrainLabel) {
    GamePlay_UI_Handler_KT1* hud = Hud();
    // The zone is 0.2 deep, so a centre at 0.6 puts its near face exactly 0.5 ahead of the bullet.
    Zone("Brain Prefeb", {0, 0, 0.5f + 0.1f}, "Brain");
    GameObject* bullet = Bullet({0, 0, 0});
    bullet->AddComponent<bulletRayHit>();
    // A balance other than zero shows that the award is added and does not replace what was saved:
    // 40 + 200 = 240.
    PlayerPrefs::SetInt(keys::Coins, 40);
    follow::followChk = true;
    Steps(1);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 240);
    EXPECT_TRUE(bulletRayHit::Bullet_hitted);
    EXPECT_TRUE(hud->hitText->activeSelf());
    EXPECT_EQ(TextOf(hud->hitText), "");
    // Labels are found by child index, in the order Hud() creates them: Body 0, Head 1, Brain 2.
    // Changing that order there breaks this check.
    EXPECT_TRUE(LabelShown(*hud, 2));
    EXPECT_EQ(TextOf(hud->ScoreText), "$200");
    EXPECT_TRUE(bulletRayHit::brain_s);
    // The bullet has no flight and still faces the brain at the same distance, so these steps
    // would pay again if Bullet_hitted did not hold the award back.
    Steps(3);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 240) << "one award per bullet";
}

// These flags are statics and outlive the bullet that set them. Left standing, Bullet_hitted would
// block the next bullet's award, so adding the component must clear them within a frame, even with
// no zone ahead and no follow flag.
TEST_F(LookAhead, ANewBulletClearsTheAwardGuardAndTheZoneFlags) {
    bulletRayHit::Bullet_hitted = true;
    bulletRayHit::Head_s = bulletRayHit::lung_s = true;
    Gun::camDetachChk = true;
    Bullet({0, 0, 0})->AddComponent<bulletRayHit>();
    Frames(1);
    EXPECT_FALSE(bulletRayHit::Bullet_hitted || bulletRayHit::Head_s || bulletRayHit::lung_s ||
                 Gun::camDetachChk);
}

// One zone to shoot at and the flags expected after one step. The flags do not exclude each other,
// so a row may expect two of them.
struct FlagCase {
    const char* name;
    const char* objectName;
    const char* tag;
    bool head, body, heart, brain, lung;
};

class ZoneFlags : public LookAhead, public ::testing::WithParamInterface<FlagCase> {};

// The fixture resets the statics before each case, so a flag expected to be false is one that this
// zone must not raise. All five are compared, which also catches a flag set in addition to the
// right one.
TEST_P(ZoneFlags, NamesAndTagsSetTheirFlags) {
    const FlagCase& c = GetParam();
    Zone(c.objectName, {0, 0, 5}, c.tag);
    Bullet({0, 0, 0})->AddComponent<bulletRayHit>();
    follow::followChk = true;
    Steps(1);
    EXPECT_EQ(bulletRayHit::Head_s, c.head);
    EXPECT_EQ(bulletRayHit::Body_s, c.body);
    EXPECT_EQ(bulletRayHit::Heart_s, c.heart);
    EXPECT_EQ(bulletRayHit::brain_s, c.brain);
    EXPECT_EQ(bulletRayHit::lung_s, c.lung);
}

// The numbers follow the order head, body, heart, brain, lung. The first row sets two flags, heart
// from the object's name and body from its tag. The lungs rows are a pair: the name LungAnim is
// enough without a tag, while the tag Lungs on another name sets nothing. Each `name` becomes part
// of the test's name, so it must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneFlags,
    ::testing::Values(FlagCase{"heart_named_body_tagged", "Heart", "Body", 0, 1, 1, 0, 0},
                      FlagCase{"head_tag_any_name", "Skull", "Head", 1, 0, 0, 0, 0},
                      FlagCase{"lungs_by_name_only", "LungAnim", "Untagged", 0, 0, 0, 0, 1},
                      FlagCase{"lungs_tag_is_not_enough", "Chest", "Lungs", 0, 0, 0, 0, 0},
                      FlagCase{"brain_by_name", "Brain Prefeb", "Untagged", 0, 0, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The zone's near face is 5.9 units ahead and the bullet stands still, so the range condition
// holds throughout. The fixture has switched the time controller off, so its ramp cannot disturb
// the scale between steps.
TEST_F(LookAhead, WithinTenUnitsEveryPhysicsStepForcesTheScaleBackTo0015) {
    Zone("Heart", {0, 0, 6}, "Heart");
    Bullet({0, 0, 0})->AddComponent<bulletRayHit>();
    follow::followChk = true;
    time_->DoSlowotion(0.3f, 400.f);
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        ASSERT_NEAR(engine::Time::timeScale, 0.015f, 1e-4f) << "step " << i;
        engine::Time::timeScale = 0.2f;  // anything in between is undone by the next step
    }
    // The forced scale must leave the ramp length of the earlier request alone.
    EXPECT_FLOAT_EQ(time_->slowDownLength, 400.f);
}

TEST_F(LookAhead, UnfollowedShotLeavesTheLookAheadIdleAndStillDeliversItsHit) {
    GameObject* animal = engine_.CreateGameObject("Deer");
    auto* manager = animal->AddComponent<DamageManager>();
    GameObject* body = Box("Body", {0, 0, 300}, {2, 2, 1}, "Body");
    body->transform().SetParent(&animal->transform());
    body->AddComponent<Hit_Body>();
    GameObject* bullet = Bullet({0, 0, 0}, true);
    auto* a = bullet->AddComponent<bulletRayHit>();
    auto* b = bullet->AddComponent<bulletRayHit1>();
    auto* c = bullet->AddComponent<bulletRayHit2>();
    // The reference turns false once the bullet is destroyed, which serves both as the loop's end
    // and as the proof of a hit.
    engine::Ref<GameObject> alive(bullet);
    bool busy = false;
    for (int i = 0; i < 60 && alive; ++i) {
        // Read before the frame runs, because that frame may destroy the bullet and with it the
        // components that a, b and c point to. `busy` keeps a flag that was up at the start of any
        // frame, even if it drops later.
        busy = busy || a->firstDetecte || a->runningDetect || b->runningDetect || c->hitTarget;
        Frames(1);
    }
    EXPECT_FALSE(alive) << "it struck the body";
    EXPECT_FALSE(busy);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
    // 90 is the health a body hit leaves: the damage arrives although the look-ahead stayed idle,
    // and no coins come with it.
    EXPECT_EQ(manager->hp, 90);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 0);
}

TEST_F(LookAhead, FollowedFlightSlowsTo001At40Then005OnceAnd0015Within10) {
    Hud();
    GameObject* animal = engine_.CreateGameObject("Deer");
    animal->AddComponent<DamageManager>();
    GameObject* heart = Box("Heart", {0, 0, 60}, {2, 2, 1}, "Heart");
    heart->transform().SetParent(&animal->transform());
    heart->AddComponent<Hit_Heart>();
    GameObject* bullet = Bullet({0, 0, 0});
    // The template's order: the middle look-ahead, the last one, then the zone tests.
    std::vector<float> afterMiddle, afterLast, afterZone;
    bullet->AddComponent<bulletRayHit1>();
    // Each probe notes the scale left by the component added just before it, so the three lists
    // show how one physics step changes the scale on its way through. Moving an AddComponent line
    // changes what a list means.
    bullet->AddComponent<ScaleProbe>()->seen = &afterMiddle;
    bullet->AddComponent<bulletRayHit2>();
    bullet->AddComponent<ScaleProbe>()->seen = &afterLast;
    bullet->AddComponent<bulletRayHit>();
    bullet->AddComponent<ScaleProbe>()->seen = &afterZone;
    auto* flight = bullet->AddComponent<kits::ActionBullet>();
    // Kept off until the follow flag and the 0.3 scale are in place, so the flight starts as a
    // followed one already in slow motion.
    flight->SetEnabled(false);
    follow::followChk = true;
    time_->DoSlowotion(0.3f, 400.f);
    flight->SetEnabled(true);
    engine::Ref<GameObject> alive(bullet);
    // The limit is large because the flight runs in slow motion: 6000 frames are 100 real seconds,
    // but at a scale of 0.01 just one second of game time.
    for (int i = 0; i < 6000 && alive; ++i) Frames(1);
    ASSERT_FALSE(alive) << "the bullet reached the heart";

    // Step-end values, consecutive repeats folded.
    std::vector<float> timeline;
    // For example 0.3, 0.3, 0.01, 0.01, 0.015 folds to 0.3, 0.01, 0.015. The tolerance of 0.001
    // must stay below the 0.005 between the two slowest scales, or they would merge.
    for (float s : afterZone)
        if (timeline.empty() || std::abs(timeline.back() - s) > 1e-3f) timeline.push_back(s);
    ASSERT_GE(timeline.size(), 3u);
    EXPECT_NEAR(timeline[0], 0.3f, 1e-3f);
    EXPECT_NEAR(timeline[1], 0.01f, 1e-4f);
    EXPECT_NEAR(timeline.back(), 0.015f, 1e-4f);
    EXPECT_EQ(std::count_if(afterLast.begin(), afterLast.end(),
                            [](float s) { return std::abs(s - 0.05f) < 1e-5f; }),
              1)
        << "the last look-ahead slows once per bullet";
    // In the last step the middle look-ahead still leaves 0.01 and the zone test, running after
    // it, turns that into the 0.015 seen at the end of the timeline. The later component wins.
    EXPECT_NEAR(afterMiddle.back(), 0.01f, 1e-4f);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 150);
    EXPECT_TRUE(bulletRayHit::Heart_s);
    EXPECT_FALSE(follow::followChk) << "the bullet's end clears it";
}

}  // namespace
