// The hunting scene as the game runs it without a window, at its largest levels (ten animals:
// Forest 37 spawned by the level controller, Forest 52 by its mission block), with the
// briefing dismissed and the clock running. A frame is one Frame() of the engine with every
// service installed as the headless game installs them. Goal: a frame at most 0.3 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/services/Services.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "state/GlobalScripts.hpp"

namespace {

using namespace engine;

const std::filesystem::path kContent = std::filesystem::path(LONGSHOT_CONTENT_DIR);

struct Hunt {
    Engine engine;

    Hunt(int level, bool boss) {
        Content::SetRoot(kContent);
        InstallServices(engine);
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        Game_Controller_KT1::Forest = true;
        Game_Controller_KT1::challenge = boss;
        GlobalScripts::CurrLevelIndex = level;
        SceneManager::LoadSceneNow("Game_Play_Kvo");
        engine.RunFrames(120, 1.0 / 60.0);  // the briefing types, every Start has run
        if (GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get())
            hud->OnObjectiveOk();
        engine.RunFrames(60, 1.0 / 60.0);
    }
};

void BM_HuntFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Hunt hunt(level, false);
    for (auto _ : state) hunt.engine.Frame(1.0 / 60.0);
    state.SetLabel("Forest " + std::to_string(level));
}
BENCHMARK(BM_HuntFrame)->Arg(37)->Arg(52)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
