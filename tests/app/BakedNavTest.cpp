// The navigation meshes committed under content/nav are those of the scenes as they are now: a
// scene changed without baking again would silently build its mesh at every load.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/nav/NavMeshFile.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Services.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/HuntLevelTable.hpp"
#include "state/GameStatics.hpp"
#include "state/GlobalScripts.hpp"

using namespace engine;

namespace {

class BakedNavTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BakedNavTest, TheSceneLoadsItsBakedMesh) {
    const std::filesystem::path content = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content";
    Content::SetRoot(content);
    Engine engine;
    InstallServices(engine);
    LoadBuildSettings();
    SceneManager::LoadBuildList();
    NavigationSystem& nav = *engine.GetSystem<NavigationSystem>();
    LogCapture log;
    SceneManager::LoadSceneNow(GetParam());
    engine.Frame(1.0 / 60.0);
    ASSERT_TRUE(nav.built());
    std::string why;
    const auto baked = LoadNavMesh(content / "nav" / (std::string(GetParam()) + ".navmesh"),
                                   nav.Fingerprint(), nav.settings, &why);
    ASSERT_TRUE(baked) << why << " (bake again: tools/build.sh does)";
    EXPECT_EQ(nav.lastBuild().polygons, baked->polygonCount());
    EXPECT_GT(baked->polygonCount(), 0);
    EXPECT_TRUE(log.contains("baked for '" + std::string(GetParam()) + "'"));
}

// Loaded over itself (a retry, a script's reload), the scene gathers the same geometry in the same
// order as a fresh load, so the baked file still fits: the engine reuses the object slots the old
// scene freed, and the animals' heads swaying on their bones are no ground.
TEST_P(BakedNavTest, AReloadedSceneStillLoadsItsBakedMesh) {
    Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
    Engine engine;
    InstallServices(engine);
    LoadBuildSettings();
    SceneManager::LoadBuildList();
    LogCapture log;
    SceneManager::LoadSceneNow(GetParam());
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
    SceneManager::LoadScene(GetParam());
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(log.contains("baked from other geometry"));
    EXPECT_TRUE(log.contains("baked for '" + std::string(GetParam()) + "'"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, BakedNavTest,
                         ::testing::Values("Sandbox", "SandboxSnow", "SandboxDesert", "Range"));

// The hunting ground is played at every level of three environments, opened from the main menu
// or straight from the command line; each level's Start spawns its own animals at its own spawn
// points. The mesh is measured before they come, so the one baked file fits them all.
struct HuntCase {
    huntlevels::Environment env;
    int level;
    bool fromMenu;
};

class BakedHuntNavTest : public ::testing::TestWithParam<HuntCase> {
  protected:
    BakedHuntNavTest() { ResetGameStatics(); }
    ~BakedHuntNavTest() override {
        ResetGameStatics();
        PlayerPrefs::DeleteAll();
    }
};

TEST_P(BakedHuntNavTest, EveryLevelLoadsTheHuntsBakedMesh) {
    const HuntCase c = GetParam();
    Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
    Engine engine;
    InstallServices(engine);
    LoadBuildSettings();
    SceneManager::LoadBuildList();
    PlayerPrefs::DeleteAll();
    Game_Controller_KT1::Forest = c.env == huntlevels::Environment::Forest;
    Game_Controller_KT1::Snow = c.env == huntlevels::Environment::Snow;
    Game_Controller_KT1::Desert = c.env == huntlevels::Environment::Desert;
    GlobalScripts::CurrLevelIndex = c.level;
    LogCapture log;
    if (c.fromMenu) {
        SceneManager::LoadSceneNow("MainMenu_Kvo");
        engine.RunFrames(2, 1.0 / 60.0);
        SceneManager::LoadScene("Game_Play_Kvo");
    } else {
        SceneManager::LoadSceneNow("Game_Play_Kvo");
    }
    engine.RunFrames(3, 1.0 / 60.0);
    ASSERT_EQ(engine.activeScene().name, "Game_Play_Kvo");
    EXPECT_FALSE(GameObject::FindGameObjectsWithTag("Heart").empty()) << "no animal spawned";
    EXPECT_FALSE(log.contains("baked from other geometry"));
    EXPECT_TRUE(log.contains("baked for 'Game_Play_Kvo'"));
}

using huntlevels::Environment;
INSTANTIATE_TEST_SUITE_P(Levels, BakedHuntNavTest,
                         ::testing::Values(HuntCase{Environment::Forest, 0, true},
                                           HuntCase{Environment::Forest, 0, false},
                                           HuntCase{Environment::Forest, 3, true},
                                           HuntCase{Environment::Snow, 7, true},
                                           HuntCase{Environment::Desert, 4, false},
                                           HuntCase{Environment::Forest, 50, true}),
                         [](const ::testing::TestParamInfo<HuntCase>& info) {
                             return std::string(huntlevels::Name(info.param.env)) +
                                    std::to_string(info.param.level) +
                                    (info.param.fromMenu ? "FromMenu" : "Opened");
                         });

}  // namespace
