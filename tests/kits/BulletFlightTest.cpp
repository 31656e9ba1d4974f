// The bullet-time kit's flight service: release, per-step path tests, what counts as a hit,
// what a hit does, and what the camera preset hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "kits/bullettime/ActionCamera.hpp"
#include "kits/bullettime/CameraPreset.hpp"
#include "kits/bullettime/HitReceiver.hpp"

namespace bullettest {

// A zone that notes its hits.
class ZoneLog : public kits::HitReceiver {
  public:
    int hits = 0;
    int rank = 0;
    // Lets a test set the rank per zone; where one target has several zones in the path, the
    // higher rank takes the hit.
    int ZoneRank() const override { return rank; }
    float pointShoot = 0.f;
    // Takes its notes first and then hands over to the base class, so the hit still runs its
    // normal course.
    void OnHit(const engine::RaycastHit& hit, kits::ActionBullet& bullet) override {
        ++hits;
        pointShoot = bullet.pointShoot.z;
        HitReceiver::OnHit(hit, bullet);
    }
    static void Reflect(engine::TypeBuilder<ZoneLog>&) {}
};

// Notes "ApplyDamage" and "DoHit" messages.
class MessageLog : public engine::Behaviour {
  public:
    // One entry per message in order of arrival, so a second message shows up even if its amount
    // is the same.
    std::vector<float> damage;
    int doHit = 0;
    int* doHitSink = nullptr;  // for a log on a bullet, which is gone when the test looks
    void ApplyDamage(float d) { damage.push_back(d); }
    void DoHit() {
        ++doHit;
        if (doHitSink) ++*doHitSink;
    }
    // Both methods are registered by name, as the messages look them up by name.
    static void Reflect(engine::TypeBuilder<MessageLog>& t) {
        t.method("ApplyDamage", &MessageLog::ApplyDamage).method("DoHit", &MessageLog::DoHit);
    }
};

// A preset that notes what the bullet reports.
class PresetLog : public kits::CameraPreset {
  public:
    int shots = 0;
    // Names are stored instead of pointers, so they stay readable after the objects are gone. The
    // lists follow the course of a shot: first is filled at release, ahead during the flight and
    // hited at the strike.
    std::vector<std::string> first, ahead, hited;
    // Only counts; the three overrides below also call the base preset, so the camera's reaction
    // to a target still takes place.
    void Shoot(engine::GameObject&) override { ++shots; }
    void FirstDetected(kits::ActionBullet& b, kits::HitReceiver& t, engine::Vector3 p) override {
        first.push_back(t.gameObject().name);
        CameraPreset::FirstDetected(b, t, p);
    }
    void TargetDetected(kits::ActionBullet& b, kits::HitReceiver& t, engine::Vector3 p) override {
        ahead.push_back(t.gameObject().name);
        CameraPreset::TargetDetected(b, t, p);
    }
    void TargetHited(kits::ActionBullet& b, kits::HitReceiver& t, engine::Vector3 p) override {
        hited.push_back(t.gameObject().name);
        CameraPreset::TargetHited(b, t, p);
    }
    static void Reflect(engine::TypeBuilder<PresetLog>&) {}
};

}  // namespace bullettest

LONGSHOT_COMPONENT(bullettest::ZoneLog, kits::HitReceiver)
LONGSHOT_COMPONENT(bullettest::MessageLog, engine::Behaviour)
LONGSHOT_COMPONENT(bullettest::PresetLog, kits::CameraPreset)

namespace {

using bullettest::MessageLog;
using bullettest::PresetLog;
using bullettest::ZoneLog;
using engine::GameObject;
using engine::Vector3;
using kits::ActionBullet;

// Provides the world, a bullet ready in flight and helpers to count what is left of it. The order
// of the members matters: spark_ is made by engine_ in its initializer, so engine_ has to be
// declared first.
class BulletFlight : public ::testing::Test {
  protected:
    engine::Engine engine_;
    // Detached, so the template is not part of the scene; Sparks() relies on this to count only
    // the copies.
    GameObject* spark_ = engine_.CreateDetached("Spark");  // impact effect template
    int gone_ = 0;

    BulletFlight() {
        engine::PhysicsSystem::Ensure();
        // The hook is shared by all bullets and holds a pointer to this fixture, so only one
        // fixture can listen at a time.
        ActionBullet::OnBulletDestroyed = [this](GameObject&) { ++gone_; };
    }
    // Runs before engine_ is torn down, so bullets still in flight at that point do not call into
    // a fixture that is going away.
    ~BulletFlight() override { ActionBullet::OnBulletDestroyed = nullptr; }

    GameObject* Box(const std::string& name, Vector3 at, Vector3 size, std::string tag = {}) {
        GameObject* go = engine_.CreateGameObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        if (!tag.empty()) go->tag = tag;
        return go;
    }
    // By default a plate 2 by 2 and 0.2 thick, square to a shot along z; its front lies 0.1 before
    // the given position.
    ZoneLog* Zone(const std::string& name, Vector3 at, Vector3 size = Vector3(2, 2, 0.2f)) {
        return Box(name, at, size)->AddComponent<ZoneLog>();
    }
    // A bullet at `at` facing `dir`, released at once.
    ActionBullet* Fire(Vector3 at, Vector3 dir = {0, 0, 1}) {
        GameObject* go = engine_.CreateGameObject("Bullet");
        go->transform().SetPosition(at);
        go->transform().SetForward(dir);
        auto* b = go->AddComponent<ActionBullet>();
        // Switched off while ParticleHit is set, so the effect is in place for the release that
        // enabling brings. The release is over when Fire returns, including its test of the first
        // 20 units, so a tag or Damage set on the returned bullet counts only for targets farther
        // out.
        b->SetEnabled(false);
        b->ParticleHit = spark_;
        b->SetEnabled(true);
        return b;
    }
    // Call this before Fire, or the preset misses what is reported at release.
    PresetLog* ActionCameraWithPreset() {
        GameObject* cam = engine_.CreateGameObject("Action Camera");
        auto* action = cam->AddComponent<kits::ActionCamera>();
        auto* preset = cam->AddComponent<PresetLog>();
        action->Presets = {preset};
        preset->Initialize(cam);
        return preset;
    }
    std::vector<GameObject*> Sparks() const {
        std::vector<GameObject*> out;
        for (GameObject* go : engine_.objects())
            if (go != spark_ && go->name.starts_with("Spark") && go->scene()) out.push_back(go);
        // Copies are found by the start of their name; the template itself is left out.
        return out;
    }
    void Frames(int n) { engine_.RunFrames(n, 1.0 / 60.0); }
};

// From a height of 1.7 at 0.1 degrees down the bullet meets the ground after 1.7 / tan(0.1°),
// about 974 units, near z = -926. At 790 units a second that takes some 74 frames of about 13
// units each, so the 120 frames below are enough.
TEST_F(BulletFlight, NearHorizontalShotLandsOnTheGroundInsteadOfPassingThrough) {
    Box("Ground", {0, -0.5f, 0}, {100, 1, 4000});
    const float below = 0.1f * engine::Mathf::Deg2Rad;
    ActionBullet* b = Fire({0, 1.7f, -1900}, {0, -std::sin(below), std::cos(below)});
    // A Ref reads as empty once its object is destroyed; the plain pointer b must not be used
    // after the frames have run.
    engine::Ref<ActionBullet> ref(b);
    Frames(120);
    EXPECT_FALSE(ref) << "the bullet ends at the ground";
    auto sparks = Sparks();
    ASSERT_EQ(sparks.size(), 1u);
    const Vector3 p = sparks[0]->transform().position();
    EXPECT_NEAR(p.y, 0.f, 0.01f);
    EXPECT_NEAR(p.z + 1900.f, 1.7f / std::tan(below), 10.f);  // float aim over 974 units
    EXPECT_EQ(gone_, 1);
}

TEST_F(BulletFlight, ReleaseGivesAMassOneBodyAtMuzzleSpeedAndLifetimeEndsIt) {
    ActionBullet* b = Fire({0, 0, 0});
    engine::Ref<GameObject> go(&b->gameObject());
    auto* rb = b->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 1.f);
    EXPECT_FLOAT_EQ(rb->drag, 0.f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_NEAR(rb->velocity.z, 790.f, 1e-3f);
    // At 790 units a second this is about 2238 units, with the bullet still alive. The 15 frames
    // that follow bring it to 3.08 s, just past its lifetime.
    Frames(170);  // 2.83 s
    ASSERT_TRUE(go);
    EXPECT_GT(go->transform().position().z, 2000.f);
    Frames(15);
    EXPECT_FALSE(go) << "gone after 3 s of game time";
    EXPECT_EQ(gone_, 1);
}

struct CountCase {
    const char* name;
    std::string frontTag;  // the tag of a wall before the zone
    // When false, the wall itself stops the bullet: one spark there and no hit on the zone.
    bool zoneHit;          // the wall is passed and the zone behind is struck
};

class BulletCounts : public BulletFlight, public ::testing::WithParamInterface<CountCase> {};

// The wall and the zone lie at 60 and 100, beyond the 20 units tested at release, so the tag given
// to the bullet after Fire is there in time. The 30 frames cover about 395 units, far past both.
TEST_P(BulletCounts, IgnoredTagsAndTheBulletsOwnTagArePassed) {
    const CountCase& c = GetParam();
    Box("Wall", {0, 0, 60}, {4, 4, 0.5f}, c.frontTag);
    ZoneLog* zone = Zone("Zone", {0, 0, 100});
    ActionBullet* b = Fire({0, 0, 0});
    b->gameObject().tag = "Bullet";
    Frames(30);
    EXPECT_EQ(zone->hits, c.zoneHit ? 1 : 0);
    // A zone hit leaves no spark of the bullet's own, so the number of sparks tells which of the
    // two was struck.
    EXPECT_EQ(Sparks().size(), c.zoneHit ? 0u : 1u);
}

// One ignored tag, one equal to the tag the bullet is given, and one that is neither.
INSTANTIATE_TEST_SUITE_P(Tags, BulletCounts,
                         ::testing::Values(CountCase{"player", "Player", true},
                                           CountCase{"own", "Bullet", true},
                                           CountCase{"rock", "Rock", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletFlight, ZoneHitCallsOnHitSendsDamageUpTheParentsAndDoHitUpTheBullet) {
    GameObject* animal = engine_.CreateGameObject("Animal");
    auto* log = animal->AddComponent<MessageLog>();
    ZoneLog* zone = Zone("Heart", {0, 0, 100});
    // The log sits on the parent and not on the zone, so a noted amount proves that the message
    // travelled upwards.
    zone->transform().SetParent(&animal->transform());
    GameObject* glow = engine_.CreateDetached("Glow");
    zone->ParticleHit = glow;
    PresetLog* preset = ActionCameraWithPreset();

    ActionBullet* b = Fire({0, 0, 0});
    // Differs from the default of 10 that another test sees, so the 7 below must come from this
    // bullet.
    b->Damage = 7;
    int doHits = 0;
    // The counter lives in the test because the log is destroyed along with the bullet.
    b->gameObject().AddComponent<MessageLog>()->doHitSink = &doHits;
    engine::Ref<GameObject> bullet(&b->gameObject());
    // Stop in the frame of the hit: the bullet is still there at the struck point.
    for (int i = 0; i < 60 && zone->hits == 0; ++i) Frames(1);
    EXPECT_EQ(zone->hits, 1);
    // Equals the z at which the bullet was fired, not the 100 where it struck.
    EXPECT_FLOAT_EQ(zone->pointShoot, 0.f);
    EXPECT_EQ(log->damage, std::vector<float>{7.f});
    EXPECT_EQ(doHits, 1);
    EXPECT_EQ(preset->shots, 1);
    EXPECT_EQ(preset->hited, std::vector<std::string>{"Heart"});
    EXPECT_EQ(preset->first, std::vector<std::string>{"Heart"});
    EXPECT_TRUE(kits::ActionCamera::Current()->HitTarget);
    EXPECT_FALSE(bullet) << "removed at the end of the frame of the hit";
    EXPECT_TRUE(Sparks().empty()) << "a zone shows its own effect, not the bullet's";
    int glows = 0;
    for (GameObject* go : engine_.objects())
        if (go != glow && go->name.starts_with("Glow") && go->scene()) ++glows;
    EXPECT_EQ(glows, 1);
}

// No frame runs here: all of it happens inside Fire. Head at 10 is within the release test and is
// hit at once, and after such a hit Far at 500 is not announced either.
TEST_F(BulletFlight, ReleaseTestHitIsNotReportedAsTargetHitNorAsTargetsAhead) {
    ZoneLog* zone = Zone("Head", {0, 0, 10});
    Zone("Far", {0, 0, 500});
    PresetLog* preset = ActionCameraWithPreset();
    Fire({0, 0, 0});
    EXPECT_EQ(zone->hits, 1) << "the first 20 units are tested at release";
    EXPECT_TRUE(preset->hited.empty());
    EXPECT_TRUE(preset->first.empty());
}

TEST_F(BulletFlight, PresetHearsEveryTargetAheadAtReleaseAndTheFirstWithin40InFlight) {
    Zone("Near", {0, 0, 300});
    Zone("Far", {0, 0, 1500});
    Zone("Beyond", {0, 0, 2500});
    PresetLog* preset = ActionCameraWithPreset();
    engine::Ref<ActionBullet> b(Fire({0, 0, 0}));
    // Beyond at 2500 is missing: the look ahead at release ends before it, and a bullet living 3 s
    // at 790 units a second gets no farther than 2370.
    EXPECT_EQ(preset->first, (std::vector<std::string>{"Near", "Far"}));
    for (int i = 0; i < 60 && preset->hited.empty(); ++i) Frames(1);
    // The last 40 units take about three frames, so without the limit to one report the same name
    // could appear several times.
    EXPECT_EQ(preset->ahead, std::vector<std::string>{"Near"}) << "once, until the first hit";
    EXPECT_EQ(preset->hited, std::vector<std::string>{"Near"});
    EXPECT_FALSE(b);
}

TEST_F(BulletFlight, SeveralZonesInOneStretchAreHandledNearestFirstUpToTheMaximum) {
    // Twelve thin plates inside the 20-unit release test.
    std::vector<ZoneLog*> zones;
    for (int i = 0; i < 12; ++i)
        zones.push_back(Zone("Plate " + std::to_string(i), {0, 0, 5.f + float(i)}, {2, 2, 0.1f}));
    // The plates stand at z = 5 to 16 and have no common root, so each counts as a target of its
    // own. Ten are struck, up to z = 14; those at 15 and 16 stay untouched although they are
    // within reach.
    Fire({0, 0, 0});
    for (int i = 0; i < 12; ++i) EXPECT_EQ(zones[size_t(i)]->hits, i < 10 ? 1 : 0) << i;
}

TEST_F(BulletFlight, ATargetTakesOneHitAtItsDeepestZoneAndTheBulletDoesNotMoveOn) {
    // A body with an organ inside, the organ past the end of the stretch that strikes the body,
    // and a head beside the path: the organ takes the one hit, where the bullet went in.
    GameObject* animal = engine_.CreateGameObject("Animal");
    auto* log = animal->AddComponent<MessageLog>();
    // Reaches from z = 197 to 203, while the organ begins only at 201.75. A step of about 13 units
    // can end between the two, so the organ has to be looked for beyond the end of the step.
    ZoneLog* body = Zone("Body", {0, 0, 200}, {2, 2, 6});
    body->transform().SetParent(&animal->transform());
    ZoneLog* organ = Zone("Heart", {0, 0, 202}, {0.5f, 0.5f, 0.5f});
    organ->rank = 2;
    organ->transform().SetParent(&body->transform());
    // Spans x = 2.5 to 3.5 and so is never on the path at x = 0. It outranks the body, which shows
    // that rank alone does not draw the hit.
    ZoneLog* head = Zone("Head", {3, 0, 198}, {1, 1, 1});
    head->rank = 1;
    head->transform().SetParent(&animal->transform());
    // The shared root is what ties the three zones together as one target that takes a single hit.
    for (ZoneLog* z : {body, organ, head}) z->RootObject = animal;  // made before their parent
    ActionBullet* b = Fire({0, 0, 0});
    engine::Ref<GameObject> bullet(&b->gameObject());
    for (int i = 0; i < 60 && organ->hits == 0 && body->hits == 0; ++i) Frames(1);
    EXPECT_EQ(organ->hits, 1);
    EXPECT_EQ(body->hits, 0);
    EXPECT_EQ(head->hits, 0);
    EXPECT_EQ(log->damage, std::vector<float>{10.f}) << "one damage message";
    if (bullet) {
        // The bullet is held 0.1 before the body's front face at 197, not at the organ that took
        // the hit.
        EXPECT_NEAR(bullet->transform().position().z, 197.f - 0.1f, 1e-3f) << "at the skin";
    }
    // More frames, to show that neither zone is struck again later.
    Frames(60);
    EXPECT_EQ(organ->hits + body->hits, 1) << "struck once";
}

}  // namespace
