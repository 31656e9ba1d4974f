// The main menu, headless. Start-to-menu: the game started as a player starts it on the menu
// (`longshot --headless --scene MainMenu_Kvo --frames 1`), timed from the start of the process to
// the line it writes once its first frame is done (the exit after it is not counted). The menu
// frame: one Frame() of the settled menu scene on its main panel, on the Forest board and in the
// shop with its turning rifle stand, as the headless game runs them.
// Goals: start-to-menu at most 200 ms; a menu frame at most 0.2 ms.
#include <benchmark/benchmark.h>

#include "bench/support/StartToFirstFrame.hpp"

#include <filesystem>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Button.hpp"
#include "state/GameStatics.hpp"

namespace {

using namespace engine;

const std::filesystem::path kContent = LONGSHOT_CONTENT_DIR;

void BM_StartToMenu(benchmark::State& state) {
    benchsupport::TimeStartToFirstFrame(state, LONGSHOT_EXE, "MainMenu_Kvo",
                                        "the menu did not come up");
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

struct Menu {
    Engine engine;
    explicit Menu() {
        ResetGameStatics();
        PlayerPrefs::DeleteAll();
        Content::SetRoot(kContent);
        InstallServices(engine);
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow("MainMenu_Kvo");
        engine.RunFrames(60, 1.0 / 60.0);  // every Start has run
    }
    ~Menu() { ResetGameStatics(); }
    void Tap(const std::string& path) {
        if (GameObject* go = GameObject::Find(path))
            if (auto* b = go->GetComponent<ui::Button>()) b->Press();
        engine.RunFrames(5, 1.0 / 60.0);
    }
};

// 0: the main panel over the camp; 1: the Forest board of 60 levels; 2: the shop.
void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    const std::string sel = "Canvas/LevelSelection";
    if (state.range(0) >= 1) {
        menu.Tap("Canvas/MainMenuPanel/Play");
        menu.Tap(sel + "/Modescrollview/Forest");
        menu.Tap(sel + "/Modescrollview/Easy");
        menu.Tap(sel + "/Modescrollview/Start_button2");
        menu.Tap(sel + "/levelselection/Mission1Levels/Level 1");
    }
    if (state.range(0) >= 2) menu.Tap(sel + "/levelselection/Mission1Levels/Rifle");
    for (auto _ : state) menu.engine.Frame(1.0 / 60.0);
    const char* const labels[] = {"main panel", "Forest board", "shop"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_MenuFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
