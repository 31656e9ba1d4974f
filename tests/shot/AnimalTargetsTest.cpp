// Every animal of the content library is a target: zones with their tags, names, colliders and
// highlights, a damage manager with three dead bodies, and a kill that leaves a posed body.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/model/ModelInstance.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "state/PrefKeys.hpp"
#include "targets/DamageManager.hpp"
#include "targets/DeadBody.hpp"
#include "targets/HitZones.hpp"
#include "targets/ScoreManager.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::Content;
using engine::GameObject;
using engine::Transform;

const char* const kSpecies[] = {"Stag",       "Deer",       "Bear",        "Wolf",
                                "Boar",       "Pig",        "Lion",        "Zebra",
                                "Elephant",   "Hippo",      "Rhinoceros",  "Fox",
                                "ZombieBear", "ZombieWolf", "ZombieHippo", "ZombieLion"};

class AnimalTarget : public shottest::ShotWorld, public ::testing::WithParamInterface<const char*> {
  protected:
    AnimalTarget() { Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content"); }
    ~AnimalTarget() override { Content::ClearPrefabCache(); }

    // Spawned inside a level's group, as the zombie hunt lays out its packs: the zones still
    // belong to the animal, not to the topmost object of the scene.
    GameObject* Spawn() {
        GameObject* templ = Content::Prefab(GetParam());
        GameObject* levels = engine_.CreateGameObject("Levels");
        GameObject* level = engine_.CreateGameObject("Level1");
        level->transform().SetParent(&levels->transform());
        return engine_.Instantiate(*templ, engine::Vector3(0, 0, 30), engine::Quat::identity(),
                                   &level->transform());
    }

  public:
    // The zone of that name (a joint of the model may share it, as the wolf's "Head").
    static Transform* Find(Transform& root, const std::string& name) {
        if (root.gameObject().name == name && root.gameObject().GetComponent<HitZone>())
            return &root;
        for (Transform* c : root.children())
            if (Transform* t = Find(*c, name)) return t;
        return nullptr;
    }
};

TEST_P(AnimalTarget, CarriesTaggedZonesOrganHighlightsAndADamageManager) {
    GameObject* animal = Spawn();
    Frames(2);  // the head zone rides its joint from the first frame
    auto* manager = animal->GetComponent<DamageManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->deadbody.size(), 3u);
    for (const auto& d : manager->deadbody) EXPECT_TRUE(d && d->GetComponent<DeadBody>());

    struct Expect {
        const char* name;
        const char* tag;
        bool organ;
    };
    for (Expect e : {Expect{"Body", "Body", false}, Expect{"Head", "Head", false},
                     Expect{"Brain Prefeb", "Brain", true}, Expect{"Heart", "Heart", true},
                     Expect{"LungAnim", "Lungs", true}}) {
        Transform* zone = Find(animal->transform(), e.name);
        ASSERT_NE(zone, nullptr) << e.name;
        GameObject& go = zone->gameObject();
        EXPECT_EQ(go.tag, e.tag);
        EXPECT_NE(go.GetComponent<engine::Collider>(), nullptr) << e.name;
        auto* hit = go.GetComponent<HitZone>();
        ASSERT_NE(hit, nullptr) << e.name;
        EXPECT_EQ(hit->damageManage.get(), manager) << e.name;
        EXPECT_EQ(hit->RootObject.get(), animal);
        EXPECT_FALSE(hit->Sounds.empty());
        EXPECT_TRUE(hit->ParticleHit && hit->DecayEffect);
        if (e.organ) {
            ASSERT_GT(zone->childCount(), 0) << e.name;
            GameObject& mark = zone->GetChild(0)->gameObject();
            EXPECT_EQ(mark.name, "Highlight");
            EXPECT_FALSE(mark.activeSelf()) << "lit only by the infrared view";
        }
    }
    // The organs sit inside the body: their centres are inside its box.
    Transform* body = Find(animal->transform(), "Body");
    for (const char* organ : {"Heart", "LungAnim"}) {
        const engine::Vector3 local =
            body->InverseTransformPoint(Find(animal->transform(), organ)->position());
        const engine::Vector3 half =
            body->gameObject().GetComponent<engine::BoxCollider>()->size * 0.5f;
        EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(local), half))) << organ;
    }
}

TEST_P(AnimalTarget, HeadKillLeavesADeadBodyWearingTheModelInTheLivingPose) {
    GameObject* animal = Spawn();
    Frames(2);
    engine::Ref<GameObject> living(animal);
    auto* head = Find(animal->transform(), "Brain Prefeb")->gameObject().GetComponent<HitZone>();
    GameObject* b = engine_.CreateGameObject("Bullet");
    auto* bullet = b->AddComponent<kits::ActionBullet>();
    bullet->SetEnabled(false);
    engine::RaycastHit hit;
    hit.point = head->transform().position();
    for (int i = 0; i < 4; ++i) head->OnHit(hit, *bullet);
    Frames(1);
    EXPECT_FALSE(animal->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::Coins), 200);

    GameObject* dead = nullptr;
    for (GameObject* go : engine_.objects())
        if (go->GetComponent<DeadBody>() && go->scene() && go->scene()->runs()) dead = go;
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->name.rfind("DeadBodyDrop", 0), 0u) << dead->name;
    auto* model = dead->GetComponent<engine::ModelInstance>();
    ASSERT_TRUE(model && model->built());
    EXPECT_EQ(model->model, animal->GetComponent<engine::ModelInstance>()->model);
    EXPECT_FALSE(dead->GetComponentsInChildren<engine::SkinnedMeshRenderer>().empty());
    Frames(70);
    EXPECT_FALSE(living) << "the living animal is gone a second later";
}

INSTANTIATE_TEST_SUITE_P(Library, AnimalTarget, ::testing::ValuesIn(kSpecies));

// One kill, one award on the score board, however the kill comes: through a zone (the bullet's
// way, in a physics step before the frame check) or by hit points alone (the frame check's).
struct KillCase {
    const char* name;
    bool throughZone;
    int award;  // (trunc(distance 40 x 0.1) + 1) x score, x5 for a head or organ kill; 0: any
};

class StagKill : public shottest::ShotWorld, public ::testing::WithParamInterface<KillCase> {
  protected:
    StagKill() { Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content"); }
    ~StagKill() override { Content::ClearPrefabCache(); }
};

TEST_P(StagKill, PaysTheScoreBoardOnce) {
    auto* board = engine_.CreateGameObject("ScoreBoard")->AddComponent<ScoreManager>();
    GameObject* stag = engine_.Instantiate(*Content::Prefab("Stag"), engine::Vector3(0, 0, 40),
                                           engine::Quat::identity());
    auto* manager = stag->GetComponent<DamageManager>();
    Frames(2);
    if (GetParam().throughZone) {
        Transform* heart = AnimalTarget::Find(stag->transform(), "Heart");
        GameObject* b = engine_.CreateGameObject("Bullet");
        auto* bullet = b->AddComponent<kits::ActionBullet>();
        bullet->SetEnabled(false);
        engine::RaycastHit hit;
        hit.point = engine::Vector3(0, 0, 40);
        auto* zone = heart->gameObject().GetComponent<HitZone>();
        for (int i = 0; i < 4; ++i) zone->OnHit(hit, *bullet);
    } else {
        manager->ApplyDamage(100, {}, 40.f);  // the frame check kills with a random body
    }
    Frames(10);
    EXPECT_GT(board->Score, 0);
    EXPECT_EQ(board->Score, board->scorePlus) << "one award";
    if (GetParam().award) {
        EXPECT_EQ(board->Score, GetParam().award);
    }
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::Coins), 200);
}

INSTANTIATE_TEST_SUITE_P(Ways, StagKill,
                         ::testing::Values(KillCase{"HeartShots", true, 5 * 50},
                                           KillCase{"HitPointsAlone", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
