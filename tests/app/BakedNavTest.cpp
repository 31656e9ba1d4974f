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
#include "engine/services/Services.hpp"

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

INSTANTIATE_TEST_SUITE_P(Scenes, BakedNavTest,
                         ::testing::Values("Sandbox", "SandboxSnow", "SandboxDesert", "Range"));

}  // namespace
