// The hunting ground of the gameplay scene as the game runs it without a window, dressed for
// each environment (weather falling around the player, the ambient sound looping), with the
// first-person rig of the preview scenes standing at the first start point. A frame is one
// Frame() of the engine with every service installed as the headless game installs them.
// Goals: the ground's share of a hunt frame well under 0.3 ms headless; its draw lists (both
// cameras, 1280x720) well under 2 ms and at most 150 draw items.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/Services.hpp"

namespace {

using namespace engine;

// The repository's content.
const std::filesystem::path kContent = std::filesystem::path(LONGSHOT_CONTENT_DIR);

const char* const kDressings[] = {"HuntWorldPreviewForest", "HuntWorldPreviewSnow",
                                  "HuntWorldPreviewDesert"};

struct Game {
    Engine engine;
    RenderSystem* render = nullptr;

    explicit Game(const char* scene) {
        Content::SetRoot(kContent);
        InstallServices(engine);
        render = RenderSystem::Current();
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow(scene);
        engine.RunFrames(120, 1.0 / 60.0);  // the rig lands, the weather fills its box
    }
};

void BM_HuntWorldFrame(benchmark::State& state) {
    Game game(kDressings[state.range(0)]);
    for (auto _ : state) game.engine.Frame(1.0 / 60.0);
    state.SetLabel(kDressings[state.range(0)]);
}
BENCHMARK(BM_HuntWorldFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_HuntWorldDrawLists(benchmark::State& state) {
    Game game(kDressings[state.range(0)]);
    std::size_t items = 0;
    for (auto _ : state) {
        items = 0;
        for (Camera* camera : Camera::allCameras()) {
            CameraPass pass = game.render->BuildPass(*camera);
            items += pass.items.size();
            benchmark::DoNotOptimize(pass);
        }
    }
    state.counters["draw_items"] = double(items);
    state.SetLabel(kDressings[state.range(0)]);
}
BENCHMARK(BM_HuntWorldDrawLists)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
