// The zone a shot counts as, on the real animals: every species, shot from either side, from the
// front and from above, at its heart, lungs and brain (their centres), its head and its body
// (a path through them clear of every organ; the test finds such a path with rays of its own). A
// followed bullet from the content flies in; the flag it sets, the award it pays, the damage the
// animal takes and the word in the scope must all name the same zone.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "shooting/bulletRayHit.hpp"
#include "shooting/camRAy.hpp"
#include "shooting/follow.hpp"
#include "state/PrefKeys.hpp"
#include "targets/DamageManager.hpp"
#include "targets/HitZones.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::Content;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

const char* const kSpecies[] = {"Stag", "Deer",  "Bear",     "Wolf",  "Boar",       "Pig",
                                "Lion", "Zebra", "Elephant", "Hippo", "Rhinoceros", "Fox"};

struct Approach {
    const char* name;
    Vector3 dir;  // the bullet's flight, in the animal's space (it faces +z)
};
const Approach kApproaches[] = {
    {"FromLeft", {1, 0, 0}},
    {"FromRight", {-1, 0, 0}},
    {"FromFront", {0, 0, -1}},
    {"FromAbove", {0, -1, 0}},
};

struct ZoneCase {
    const char* name;
    const char* word;   // the scope's readout
    const char* award;  // the amount shown
    int coins;
    int hpLeft;        // of 100, after one hit of the content bullet (damage 10)
    const char* flag;  // as Flags() writes it
};
const ZoneCase kZones[] = {
    {"Heart", "HEART", "$150", 150, 70, "heart "}, {"Lungs", "LUNGS", "$150", 150, 70, "lungs "},
    {"Brain", "BRAIN", "$200", 200, 70, "brain "}, {"Head", "HEAD", "$100", 100, 70, "head "},
    {"Body", "BODY", "$50", 50, 90, "body "},
};

void PrintTo(const Approach& a, std::ostream* os) {
    *os << a.name;
}
void PrintTo(const ZoneCase& z, std::ostream* os) {
    *os << z.name;
}

// The five flags as one readable line.
std::string Flags() {
    std::string s;
    if (bulletRayHit::Heart_s) s += "heart ";
    if (bulletRayHit::lung_s) s += "lungs ";
    if (bulletRayHit::brain_s) s += "brain ";
    if (bulletRayHit::Head_s) s += "head ";
    if (bulletRayHit::Body_s) s += "body ";
    return s;
}

using Case = std::tuple<const char*, Approach, ZoneCase>;

class ZoneTable : public shottest::ShotWorld, public ::testing::WithParamInterface<Case> {
  protected:
    ZoneTable() { Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content"); }
    ~ZoneTable() override { Content::ClearPrefabCache(); }

    static Transform* Find(Transform& root, const std::string& name) {
        if (root.gameObject().name == name && root.gameObject().GetComponent<HitZone>())
            return &root;
        for (Transform* c : root.children())
            if (Transform* t = Find(*c, name)) return t;
        return nullptr;
    }
    static float Radius(const Transform& zone) {
        const auto* s = zone.gameObject().GetComponent<engine::SphereCollider>();
        const Vector3 scale = zone.lossyScale();
        return s ? s->radius * std::max({scale.x, scale.y, scale.z}) : 0.f;
    }

    // The tags of every zone a path from `from` along `dir` crosses (a short ray: long ones
    // report near misses of small spheres).
    static std::set<std::string> Crossed(Vector3 from, Vector3 dir) {
        std::set<std::string> tags;
        for (const auto& h : engine::Physics::RaycastAll(from, dir, 12.f))
            if (h.collider) tags.insert(h.collider->gameObject().tag);
        return tags;
    }
    // A path through `zone` that crosses no organ (nor, for the body, the head), searched on a
    // grid across the flight: the one nearest the zone's centre that stays clear when moved 1 cm
    // any way, so the living animal's small movements do not make it graze an organ. The
    // centre itself when none is clear.
    static Vector3 ClearPathThrough(Transform& zone, Vector3 dir, float reach) {
        const Vector3 centre = zone.position();
        const Vector3 a = engine::Vec3::Normalized(
            glm::cross(dir, std::abs(dir.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0)));
        const Vector3 b = glm::cross(dir, a);
        const std::string& tag = zone.gameObject().tag;
        auto clear = [&](Vector3 p) {
            const auto tags = Crossed(p - dir * 6.f, dir);
            return tags.count(tag) && !tags.count("Heart") && !tags.count("Lungs") &&
                   !tags.count("Brain") && (tag != "Body" || !tags.count("Head"));
        };
        const float margin = 0.01f;
        const int n = 24;
        Vector3 best = centre;
        float bestOff = 1e9f;
        for (int i = -n; i <= n; ++i)
            for (int j = -n; j <= n; ++j) {
                const Vector3 off = (a * float(i) + b * float(j)) * (reach / float(n));
                if (glm::length(off) >= bestOff) continue;
                const Vector3 p = centre + off;
                if (clear(p) && clear(p + a * margin) && clear(p - a * margin) &&
                    clear(p + b * margin) && clear(p - b * margin)) {
                    best = p;
                    bestOff = glm::length(off);
                }
            }
        if (bestOff > 1e8f) ADD_FAILURE() << "no path through " << tag << " clear of the organs";
        return best;
    }

    // Where to aim for the zone.
    static Vector3 AimPoint(Transform& animal, const ZoneCase& zone, Vector3 dir) {
        const std::string name = zone.name;
        if (name == "Heart") return Find(animal, "Heart")->position();
        if (name == "Lungs") return Find(animal, "LungAnim")->position();
        if (name == "Brain") return Find(animal, "Brain Prefeb")->position();
        if (name == "Head") {
            Transform* head = Find(animal, "Head");
            return ClearPathThrough(*head, dir, Radius(*head));
        }
        Transform* body = Find(animal, "Body");
        const Vector3 half = body->gameObject().GetComponent<engine::BoxCollider>()->size * 0.5f;
        const float reach = std::max({half.x, half.y, half.z}) * body->lossyScale().x;
        return ClearPathThrough(*body, dir, reach);
    }
};

TEST_P(ZoneTable, FlagAwardDamageAndReadoutNameTheZoneTheShotCrosses) {
    const auto& [species, approach, zone] = GetParam();
    GamePlay_UI_Handler_KT1* hud = Hud();
    GameObject* animal = engine_.Instantiate(*Content::Prefab(species), Vector3(0, 0, 60),
                                             engine::Quat::Euler(0, 30, 0));
    auto* manager = animal->GetComponent<DamageManager>();
    ASSERT_NE(manager, nullptr);
    Frames(10);  // the head rides its joint, the colliders have followed

    const Vector3 dir = animal->transform().TransformDirection(approach.dir);
    const Vector3 aim = AimPoint(animal->transform(), zone, dir);
    // Far enough out that the release test (20 units) does not strike at once.
    const Vector3 from = aim - dir * 25.f;

    // The scope, looking the same way.
    GameObject* scope = engine_.CreateGameObject("FPSCamera");
    scope->transform().SetPosition(from);
    scope->transform().SetForward(dir);
    auto* readout = scope->AddComponent<camRAy>();
    readout->BodyDetectiontext = engine_.CreateGameObject("Zone")->AddComponent<engine::ui::Text>();
    Frames(1);
    EXPECT_EQ(readout->BodyDetectiontext->text, zone.word) << "scope";

    GameObject* bullet =
        engine_.Instantiate(*Content::Prefab("Bullet"), from, engine::Quat::LookRotation(dir));
    follow::followChk = true;
    bullet->GetComponent<kits::ActionBullet>()->SetEnabled(true);
    engine::Ref<GameObject> flying(bullet);
    for (int i = 0; i < 600 && flying; ++i) engine_.RunFrames(1, 0.1);
    ASSERT_FALSE(flying) << "the bullet reached the animal";

    EXPECT_EQ(Flags(), zone.flag) << "flags";
    EXPECT_EQ(TextOf(hud->ScoreText), zone.award) << "award";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::Coins), zone.coins) << "coins";
    EXPECT_EQ(manager->hp, zone.hpLeft) << "damage";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name +
           std::get<2>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Animals, ZoneTable,
                         ::testing::Combine(::testing::ValuesIn(kSpecies),
                                            ::testing::ValuesIn(kApproaches),
                                            ::testing::ValuesIn(kZones)),
                         CaseName);

}  // namespace
