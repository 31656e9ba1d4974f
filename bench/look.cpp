// The frame as a player's phone builds it at high quality: the sandbox and the hunting scene
// drawn by the OpenGL renderer into an offscreen 1280x720 window, sun shadows and MSAA on.
// Counters: draw calls (goal at most 150), the engine's CPU work of building the frame with the
// shadow cascades' fitting and caster culling (goal at most 2 ms), and that shadow part alone.
// The time per iteration includes the GL driver (a software one under Xvfb): not the goal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gl/WindowHost.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/Services.hpp"

namespace {

using namespace engine;

const std::filesystem::path kContent = std::filesystem::path(LONGSHOT_CONTENT_DIR);

const char* const kScenes[] = {"Sandbox", "Game_Play_Kvo"};

void BM_HighQualityFrame(benchmark::State& state) {
    Content::SetRoot(kContent);
    QualitySettings::SetQualityLevel(2);
    Engine engine;
    ServiceOptions options;
    options.nullRenderer = false;
    InstallServices(engine, options);
    gl::WindowOptions w;
    w.offscreen = true;
    w.vsync = false;
    std::string error;
    auto host = gl::WindowHost::Open(engine, w, &error);
    if (!host) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    LoadBuildSettings();
    SceneManager::LoadBuildList();
    SceneManager::LoadSceneNow(kScenes[state.range(0)]);
    engine.RunFrames(10, 1.0 / 60.0);
    RenderSystem* render = RenderSystem::Current();
    double building = 0.0, shadows = 0.0, worst = 0.0;
    int frames = 0, drawCalls = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 60.0);
        const FrameStats& s = host->backend().stats();
        double b = render->buildMs() + s.shadowMs;
        building += b;
        shadows += s.shadowMs;
        worst = std::max(worst, b);
        drawCalls = std::max(drawCalls, s.drawCalls);
        ++frames;
    }
    state.counters["drawCalls"] = drawCalls;
    state.counters["buildMs"] = frames ? building / frames : 0.0;
    state.counters["worstBuildMs"] = worst;
    state.counters["shadowMs"] = frames ? shadows / frames : 0.0;
    state.SetLabel(kScenes[state.range(0)]);
}
BENCHMARK(BM_HighQualityFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
