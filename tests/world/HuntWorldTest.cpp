// The hunting ground as the gameplay scene loads it: each environment's dressing by the
// environment controller (fog, sky, lens reflection, every renderer group's material, weather,
// water and sound), the scene as saved when no environment is chosen, the infrared button only
// in the boss mode, trunks that stop the player and bullets, and spawn points on the ground in
// sight of a start point.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/TerrainCollider.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/services/Services.hpp"
#include "kits/world/PropScatter.hpp"
#include "kits/world/TerrainGround.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "state/GameStatics.hpp"

namespace {

using namespace engine;

enum class Env { None, Snow, Forest, Desert };

// By path from a root, inactive objects too (the weather and sounds start switched off).
GameObject* FindPath(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* go = GameObject::Find(path.substr(0, slash));
    for (std::size_t at = slash; go && at != std::string::npos;) {
        const auto next = path.find('/', at + 1);
        const std::string name =
            path.substr(at + 1, next == std::string::npos ? next : next - at - 1);
        GameObject* child = nullptr;
        for (const Transform* t : go->transform().children())
            if (t->gameObject().name == name) child = &t->gameObject();
        go = child;
        at = next;
    }
    return go;
}

class HuntWorldTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Input::ClearInjected();
        RenderSettings::Reset();
        ResetGameStatics();
    }
    // Loads the scene with the environment flag the menus would have set.
    void Load(Env env, bool challenge = false, const char* scene = "HuntWorldPreview") {
        ResetGameStatics();
        RenderSettings::Reset();
        RenderAssets::ClearCache();  // the lens material is shared: start from its file
        Game_Controller_KT1::Snow = env == Env::Snow;
        Game_Controller_KT1::Forest = env == Env::Forest;
        Game_Controller_KT1::Desert = env == Env::Desert;
        Game_Controller_KT1::challenge = challenge;
        Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        ServiceOptions services;
        services.nullRenderer = false;
        services.navigation = false;
        InstallServices(engine_, services);
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow(scene);
    }
    GameObject* Find(const std::string& path) {
        GameObject* go = FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    Game_Controller_KT1* Controller() {
        GameObject* go = Find("World/Environment");
        return go ? go->GetComponent<Game_Controller_KT1>() : nullptr;
    }
    Engine engine_;
};

// The renderer groups by the controller's fields, with the name their materials end in.
std::vector<std::pair<const char*, std::vector<Ref<Renderer>> Game_Controller_KT1::*>> Groups() {
    using G = Game_Controller_KT1;
    return {{"Cliff", &G::CliffMesh},
            {"DirtEdge", &G::DirtEdgeMesh},
            {"GroundBrush", &G::GroundBrushMesh},
            {"Trees", &G::TreeMesh},
            {"WallRoof", &G::WallMesh},
            {"Pipe", &G::PipeMesh},
            {"Terrain", &G::TerrainMesh},
            {"TexFased", &G::TexFasedMesh}};
}

struct Dressing {
    Env env;
    const char* name;
    bool fog;
    float density;
    glm::vec4 fogColor;  // 0..255
    const char* sky;
    std::set<std::string> active;  // of the weather, water and sound objects
};
void PrintTo(const Dressing& d, std::ostream* os) {
    *os << d.name;
}

const std::vector<std::string> kSwitched = {
    "World/Weather/Snowfalling", "World/Weather/Storm", "World/Weather/Raining", "World/Water",
    "World/Forest sound",        "World/snow sound",    "World/Desert sound"};
// As the ground was saved: a warm haze, the forest sky, water, no weather and no sound.
const glm::vec4 kSavedFog{0.8f * 255, 0.72f * 255, 0.6f * 255, 255};

class HuntWorldDressingTest : public HuntWorldTest,
                              public ::testing::WithParamInterface<Dressing> {};

TEST_P(HuntWorldDressingTest, FogSkyLensMaterialsWeatherAndSound) {
    const Dressing& d = GetParam();
    AudioListener::pause = true;  // as a paused hunt left it
    Load(d.env);
    EXPECT_FALSE(AudioListener::pause) << "sound plays again in every environment";
    Game_Controller_KT1* ctrl = Controller();
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(Game_Controller_KT1::instance.get(), ctrl);

    EXPECT_EQ(RenderSettings::fog, d.fog);
    EXPECT_NEAR(RenderSettings::fogDensity, d.density, 1e-6);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(RenderSettings::fogColor[c] * 255.f, d.fogColor[c], 0.5f);
    ASSERT_TRUE(RenderSettings::skybox);
    EXPECT_EQ(RenderSettings::skybox->name, d.sky);

    // The rifles' lens (the same shared material) reflects this environment's sky.
    auto lens = RenderAssets::Material("ScopeGlass", Content::Root(), nullptr);
    ASSERT_TRUE(lens);
    EXPECT_EQ(ctrl->ScopeMaterial, lens);
    if (d.env == Env::None) {
        EXPECT_EQ(lens->GetTexture("_Cube"), nullptr) << "no lens reflection was saved";
    } else {
        ASSERT_NE(lens->GetTexture("_Cube"), nullptr);
        EXPECT_EQ(lens->GetTexture("_Cube"), RenderSettings::skybox->GetTexture("_Cube"));
    }

    // Every renderer of every group draws with this environment's material of the group;
    // with none chosen, each keeps the material the ground was saved with.
    engine_.RunFrames(1, 1.0 / 60);
    for (const auto& [group, field] : Groups()) {
        const auto& renderers = ctrl->*field;
        EXPECT_FALSE(renderers.empty()) << group;
        const std::string want = (d.env == Env::None ? "Forest" : d.name) + std::string(group);
        for (const auto& r : renderers) {
            ASSERT_TRUE(r) << group;
            ASSERT_TRUE(r->material()) << group;
            EXPECT_EQ(r->material()->name, want) << r->gameObject().name;
            EXPECT_NE(r->drawnMesh(), nullptr) << r->gameObject().name << " draws nothing";
        }
    }

    for (const std::string& path : kSwitched) {
        GameObject* go = Find(path);
        ASSERT_TRUE(go);
        EXPECT_EQ(go->activeInHierarchy(), d.active.count(path) > 0) << path;
    }
    // The environment's ambience loops; the others are silent.
    for (const char* sound : {"World/Forest sound", "World/snow sound", "World/Desert sound"}) {
        auto* source = Find(sound)->GetComponent<AudioSource>();
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->loop) << sound;
        EXPECT_EQ(source->isPlaying(), d.active.count(sound) > 0) << sound;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, HuntWorldDressingTest,
    ::testing::Values(
        Dressing{Env::Forest,
                 "Forest",
                 true,
                 0.005f,
                 {63, 36, 3, 255},
                 "SkyForest",
                 {"World/Weather/Raining", "World/Water", "World/Forest sound"}},
        Dressing{Env::Snow,
                 "Snow",
                 true,
                 0.013f,
                 {152, 152, 152, 255},
                 "SkySnow",
                 {"World/Weather/Snowfalling", "World/snow sound"}},
        // The desert keeps the fog the ground was saved with.
        Dressing{Env::Desert,
                 "Desert",
                 true,
                 0.0032f,
                 kSavedFog,
                 "SkyDesert",
                 {"World/Weather/Storm", "World/Desert sound"}},
        Dressing{Env::None, "None", true, 0.0032f, kSavedFog, "SkyForest", {"World/Water"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The controller's own reference to the infrared button is the scene's to bind; here the
// button is a stand-in with a saved state.
TEST_F(HuntWorldTest, InfraredButtonShownOnlyInTheBossMode) {
    struct Case {
        bool challenge;
        bool savedActive;
        bool expected;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false},
                          Case{false, true, true}, Case{true, true, true}}) {
        Load(Env::Forest, c.challenge);
        Game_Controller_KT1* ctrl = Controller();
        ASSERT_TRUE(ctrl);
        GameObject* button = engine_.CreateGameObject("InfraredBtn");
        button->SetActive(c.savedActive);
        ctrl->InfraredBtn = button;
        engine_.RunFrames(2, 1.0 / 60);
        EXPECT_EQ(button->activeSelf(), c.expected)
            << "challenge " << c.challenge << ", saved " << c.savedActive;
    }
}

// A trunk where the player can stand in front of it on gentle ground.
GameObject* TrunkOnGentleGround(const kits::TerrainGround& ground, const char* group) {
    GameObject* trees = FindPath(group);
    if (!trees) return nullptr;
    for (auto* c : trees->GetComponentsInChildren<Collider>(true)) {
        const Vector3 p = c->transform().position();
        const auto here = ground.HeightAt(p), back = ground.HeightAt(p - Vector3(5, 0, 0));
        if (here && back && std::abs(*here - *back) < 0.5f) return &c->gameObject();
    }
    return nullptr;
}

// Trunks of the merged hunting forest and of the sandbox's tree copies alike.
TEST_F(HuntWorldTest, TrunksStopThePlayerAndBullets) {
    struct Case {
        const char* scene;
        const char* trees;
        const char* ground;
    };
    for (const Case& c : {Case{"HuntWorldPreview", "World/Trees", "World/Terrain"},
                          Case{"Sandbox", "World/Trees", "World/Terrain"}}) {
        SCOPED_TRACE(c.scene);
        Load(Env::Forest, false, c.scene);
        auto* ground = Find(c.ground)->GetComponent<kits::TerrainGround>();
        ASSERT_TRUE(ground);
        GameObject* trunk = TrunkOnGentleGround(*ground, c.trees);
        ASSERT_TRUE(trunk) << "no tree with a collider";
        const Vector3 base = trunk->transform().position();

        // A shot at chest height stops at the trunk, not behind it.
        Physics::SyncTransforms();
        const Vector3 from = base + Vector3(-3.f, 1.4f, 0.f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, Vector3(1, 0, 0), hit, 10.f));
        EXPECT_EQ(&hit.collider->gameObject(), trunk);
        EXPECT_LT(hit.distance, 3.f);

        // Walking straight at it, the player stops in front of it.
        GameObject* player = Find("Player");
        ASSERT_TRUE(player);
        const Vector3 start = base - Vector3(4.f, 0.f, 0.f);
        player->transform().SetPositionAndRotation(
            {start.x, *ground->HeightAt(start) + 1.f, start.z}, Quat::Euler(0.f, 90.f, 0.f));
        engine_.RunFrames(10, 1.0 / 60);
        Input::InjectAxis("Vertical", 1.f);
        engine_.RunFrames(150, 1.0 / 60);
        Input::ClearAxis("Vertical");
        const Vector3 end = player->transform().position();
        EXPECT_LT(end.x, base.x) << "walked through the trunk";
        EXPECT_GT(end.x, start.x + 2.f) << "did not walk at all";
    }
}

// The quality level thins the grass of the real grounds when they load, low keeping a third
// or so of high's tufts (drawn as fewer triangles), while every tree and rock stays: they are
// cover and obstacles, and the hunt must play the same at every level.
TEST_F(HuntWorldTest, LowQualityThinsTheGrassAndKeepsEveryTreeAndRock) {
    struct Counts {
        std::map<std::string, int> placed;
        std::int64_t grassTriangles = 0;
    };
    auto count = [&](const char* scene, int level) {
        QualitySettings::SetQualityLevel(level);
        Load(Env::Forest, false, scene);
        Counts c;
        GameObject* world = Find("World");
        if (!world) return c;
        for (auto* scatter : world->GetComponentsInChildren<kits::PropScatter>(true))
            c.placed[scatter->gameObject().name] = scatter->placed();
        if (GameObject* grass = FindPath("World/Grass"))
            for (auto* r : grass->GetComponentsInChildren<MeshRenderer>(true))
                if (const Mesh* m = r->drawnMesh()) c.grassTriangles += m->indices.size() / 3;
        return c;
    };
    for (const char* scene : {"Sandbox", "HuntWorldPreview"}) {
        SCOPED_TRACE(scene);
        const Counts high = count(scene, 2);
        const Counts low = count(scene, 0);
        QualitySettings::SetQualityLevel(2);
        ASSERT_GT(high.placed.count("Grass"), 0u);
        EXPECT_GT(high.placed.at("Grass"), 300);
        EXPECT_LT(low.placed.at("Grass"), high.placed.at("Grass") / 2);
        EXPECT_GT(low.placed.at("Grass"), high.placed.at("Grass") / 5);
        EXPECT_LT(low.grassTriangles, high.grassTriangles / 2);
        for (const auto& [name, placed] : high.placed)
            if (name != "Grass") {
                EXPECT_EQ(low.placed.at(name), placed) << name;
            }
    }
}

TEST_F(HuntWorldTest, SpawnPointsOnTheGroundInSightOfAStart) {
    Load(Env::Forest);
    engine_.RunFrames(1, 1.0 / 60);
    Physics::SyncTransforms();
    auto* ground = Find("World/Terrain")->GetComponent<kits::TerrainGround>();
    GameObject* spawns = Find("World/SpawnPoints");
    GameObject* starts = Find("World/PlayerStartPoints");
    ASSERT_TRUE(ground && spawns && starts);
    ASSERT_GE(starts->transform().children().size(), 2u);
    ASSERT_GE(spawns->transform().children().size(), 40u);
    for (std::size_t i = 0; i < starts->transform().children().size(); ++i)
        EXPECT_EQ(starts->transform().children()[i]->gameObject().name,
                  "Start" + std::to_string(i));

    const float water = Find("World/Water")->transform().position().y;
    std::map<std::string, int> seenFrom;
    for (std::size_t i = 0; i < spawns->transform().children().size(); ++i) {
        const Transform* spawn = spawns->transform().children()[i];
        EXPECT_EQ(spawn->gameObject().name, "Spawn" + std::to_string(i));
        const Vector3 p = spawn->position();
        const auto y = ground->HeightAt(p);
        ASSERT_TRUE(y) << spawn->gameObject().name << " is off the ground";
        EXPECT_NEAR(p.y, *y, 0.3f) << spawn->gameObject().name;
        EXPECT_GT(p.y, water) << spawn->gameObject().name << " is under water";
        // An animal put there stands free: no trunk, rock or wall where its body would be.
        for (Collider* c : Physics::OverlapSphere(p + Vector3(0.f, 1.3f, 0.f), 1.f))
            if (!dynamic_cast<TerrainCollider*>(c))
                ADD_FAILURE() << spawn->gameObject().name << " overlaps " << c->gameObject().name;

        // In plain sight of some start at a sniper's distance: nothing (ground, trunk, rock,
        // wall) between the eye and an animal's body there.
        const Vector3 body = p + Vector3(0.f, 0.8f, 0.f);
        bool seen = false;
        for (const Transform* start : starts->transform().children()) {
            const Vector3 eye = start->position() + Vector3(0.f, 0.7f, 0.f);
            const float flat = glm::length(Vector2(body.x - eye.x, body.z - eye.z));
            if (flat < 40.f || flat > 250.f) continue;
            const Vector3 to = body - eye;
            if (!Physics::Raycast(eye, glm::normalize(to), glm::length(to))) {
                seen = true;
                ++seenFrom[start->gameObject().name];
                break;
            }
        }
        EXPECT_TRUE(seen) << spawn->gameObject().name << " at " << p.x << ", " << p.z
                          << " is seen from no start";
    }
    EXPECT_GE(seenFrom.size(), 3u) << "the hunt uses several starts";
}

}  // namespace
