// The sandbox hills as the game runs them without a window: terrain, lake, a few hundred trees
// and rocks, grass, the first-person rig and its two cameras, every engine service installed as
// the headless game installs them. A frame is one Frame() of the engine (input, physics, the
// player's motor, the draw lists of both cameras for a 1280x720 screen, the null backend).
// Goals: a headless frame well under 0.2 ms; the draw lists of a frame well under 2 ms. Also the
// game's start to its first sandbox frame, headless.
#include <benchmark/benchmark.h>

#include "bench/support/StartToFirstFrame.hpp"

#include <filesystem>
#include <string>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/Services.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/InstallUI.hpp"

namespace {

using namespace engine;

// The repository's content.
const std::filesystem::path kContent = std::filesystem::path(LONGSHOT_CONTENT_DIR);

const char* const kDressings[] = {"Sandbox", "SandboxSnow", "SandboxDesert"};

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
        engine.RunFrames(60, 1.0 / 60.0);  // settle: the rig lands, every Start has run
    }
};

// One headless frame with the player standing and looking about.
void BM_SandboxFrame(benchmark::State& state) {
    Game game(kDressings[state.range(0)]);
    for (auto _ : state) game.engine.Frame(1.0 / 60.0);
    state.SetLabel(kDressings[state.range(0)]);
}
BENCHMARK(BM_SandboxFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same while walking forward and turning: the motor sweeps the capsule over the hills.
void BM_SandboxFrameWalking(benchmark::State& state) {
    Game game("Sandbox");
    Input::InjectAxis("Vertical", 1.f);
    Input::InjectAxis("Mouse X", 0.05f);
    for (auto _ : state) game.engine.Frame(1.0 / 60.0);
    Input::ClearAxis("Vertical");
    Input::ClearAxis("Mouse X");
}
BENCHMARK(BM_SandboxFrameWalking)->Unit(benchmark::kMicrosecond);

// Only the draw lists: both cameras' passes as the render step builds them.
void BM_SandboxDrawLists(benchmark::State& state) {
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
BENCHMARK(BM_SandboxDrawLists)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Start to the first frame: `longshot --headless --scene Sandbox --frames 1` timed from the
// start of the process to the line it writes once that frame is done (the exit after it is not
// counted). Goal: at most 250 ms.
void BM_StartToSandbox(benchmark::State& state) {
    benchsupport::TimeStartToFirstFrame(state, LONGSHOT_EXE, "Sandbox",
                                        "the sandbox did not come up");
}
BENCHMARK(BM_StartToSandbox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
