// The frame as a player's phone builds it: the sandbox and the hunting scene drawn by the
// OpenGL renderer into an offscreen 1280x720 window, at high quality (the goals) and at low
// (what the level saves). Counters: draw calls (goal at most 150 at high), the engine's CPU
// work of building the frame with the shadow cascades' fitting and caster culling (goal at
// most 2 ms), that shadow part alone, triangles, and the pixels the scene is drawn at. The
// time per iteration includes the GL driver (a software one under Xvfb): not the goal.
#include <benchmark/benchmark.h>

#include "bench/support/OffscreenWindow.hpp"

#include <filesystem>
#include <memory>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/Services.hpp"

namespace {

using namespace engine;

const std::filesystem::path kContent = std::filesystem::path(LONGSHOT_CONTENT_DIR);

const char* const kScenes[] = {"Sandbox", "Game_Play_Kvo"};

void BM_Frame(benchmark::State& state) {
    Content::SetRoot(kContent);
    const int level = int(state.range(1));
    QualitySettings::SetQualityLevel(level);
    Engine engine;
    auto host = benchsupport::OpenOffscreenWindow(engine, state);
    if (!host) return;
    LoadBuildSettings();
    SceneManager::LoadBuildList();
    SceneManager::LoadSceneNow(kScenes[state.range(0)]);
    engine.RunFrames(10, 1.0 / 60.0);
    RenderSystem* render = RenderSystem::Current();
    double building = 0.0, shadows = 0.0, worst = 0.0;
    int frames = 0, drawCalls = 0;
    std::int64_t triangles = 0;
    glm::ivec2 drawn{0};
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
        const FrameStats& s = host->backend().stats();
        double b = render->buildMs() + s.shadowMs;
        building += b;
        shadows += s.shadowMs;
        worst = std::max(worst, b);
        drawCalls = std::max(drawCalls, s.drawCalls);
        triangles = std::max(triangles, s.triangles);
        drawn = s.renderSize;
        ++frames;
    }
    state.counters["drawCalls"] = drawCalls;
    state.counters["buildMs"] = frames ? building / frames : 0.0;
    state.counters["worstBuildMs"] = worst;
    state.counters["shadowMs"] = frames ? shadows / frames : 0.0;
    state.counters["triangles"] = double(triangles);
    state.counters["pixels"] = double(drawn.x) * drawn.y;
    state.SetLabel(std::string(kScenes[state.range(0)]) + " at " +
                   QualitySettings::names()[std::size_t(level)]);
    QualitySettings::SetQualityLevel(2);
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 1}, {2, 0}})
    ->ArgNames({"scene", "level"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
