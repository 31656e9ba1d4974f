// The sandbox hills in each dressing, loaded from the game's content as the game loads them:
// the dressing's sky, fog and ground material, a forest of its own trees, merged ground cover,
// and a player rig that lands on the ground and walks where the stick points.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/services/Services.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/InstallUI.hpp"
#include "kits/world/TerrainGround.hpp"

namespace {

using namespace engine;

struct Dressing {
    const char* scene;
    const char* sky;
    const char* ground;
    std::set<std::string> trees;  // display names of the tree prefabs
};
void PrintTo(const Dressing& d, std::ostream* os) {
    *os << d.scene;
}

class SandboxSceneTest : public ::testing::TestWithParam<Dressing> {
  protected:
    void SetUp() override {
        RenderSettings::Reset();
        Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        ServiceOptions services;
        services.nullRenderer = false;
        services.navigation = false;
        InstallServices(engine_, services);
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow(GetParam().scene);
    }
    void TearDown() override {
        Input::ClearInjected();
        RenderSettings::Reset();
    }
    GameObject* Find(const char* path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    Engine engine_;
};

TEST_P(SandboxSceneTest, DressedByName) {
    const Dressing& d = GetParam();
    EXPECT_TRUE(RenderSettings::fog);
    ASSERT_TRUE(RenderSettings::skybox);
    EXPECT_EQ(RenderSettings::skybox->name, d.sky);
    GameObject* terrain = Find("World/Terrain");
    ASSERT_TRUE(terrain);
    EXPECT_EQ(terrain->GetComponent<MeshRenderer>()->material()->name, d.ground);

    int trees = 0;
    for (const char* group : {"World/Trees", "World/Woods"}) {
        GameObject* g = Find(group);
        ASSERT_TRUE(g);
        for (const Transform* t : g->transform().children()) {
            std::string name = t->gameObject().name;
            if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
            EXPECT_TRUE(d.trees.count(name)) << name;
            ++trees;
        }
    }
    EXPECT_GE(trees, 150);
    // Ground cover and rocks are merged: one renderer per kind, not one per tuft.
    for (const char* group : {"World/Grass", "World/Rocks"}) {
        GameObject* g = Find(group);
        ASSERT_TRUE(g);
        ASSERT_EQ(g->transform().children().size(), 1u) << group;
        EXPECT_NE(g->transform().children()[0]->gameObject().GetComponent<MeshRenderer>(), nullptr);
    }
}

TEST_P(SandboxSceneTest, PlayerLandsWalksWhereTheStickPointsAndJumps) {
    GameObject* player = Find("Player");
    auto* ground = Find("World/Terrain")->GetComponent<kits::TerrainGround>();
    ASSERT_TRUE(player && ground);
    engine_.RunFrames(30, 1.0 / 60);
    const Vector3 start = player->transform().position();
    // The capsule is 1.8 tall around the object's origin: its foot is 0.9 below.
    EXPECT_NEAR(start.y - *ground->HeightAt(start), 0.9f, 0.15f);

    const Vector3 facing = player->transform().forward();
    Input::InjectAxis("Vertical", 1.f);
    engine_.RunFrames(60, 1.0 / 60);
    Input::ClearAxis("Vertical");
    const Vector3 walked = player->transform().position() - start;
    EXPECT_GT(glm::dot(Vector3(walked.x, 0, walked.z), facing), 2.5f);
    EXPECT_LT(std::abs(glm::dot(walked, glm::cross(facing, Vector3(0, 1, 0)))), 0.3f)
        << "straight ahead, not sideways";
    const Vector3 end = player->transform().position();
    EXPECT_NEAR(end.y - *ground->HeightAt(end), 0.9f, 0.15f) << "still on the ground";

    // Jump: up by about the motor's jump height, then back on the ground.
    float highest = end.y;
    Input::InjectButton("Jump", true);
    for (int i = 0; i < 30; ++i) {
        engine_.Frame(1.0 / 60);
        if (i == 3) Input::InjectButton("Jump", false);
        highest = std::max(highest, player->transform().position().y);
    }
    EXPECT_GT(highest - end.y, 0.7f);
    engine_.RunFrames(60, 1.0 / 60);
    const Vector3 landed = player->transform().position();
    EXPECT_NEAR(landed.y - *ground->HeightAt(landed), 0.9f, 0.15f) << "landed";
}

INSTANTIATE_TEST_SUITE_P(
    Dressings, SandboxSceneTest,
    ::testing::Values(Dressing{"Sandbox", "SkyForest", "TerrainForest", {"Fir", "Birch"}},
                      Dressing{"SandboxSnow", "SkySnow", "TerrainSnow", {"Snowy Fir"}},
                      Dressing{
                          "SandboxDesert", "SkyDesert", "TerrainDesert", {"Date Palm", "Acacia"}}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
