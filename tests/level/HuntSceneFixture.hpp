/*
 * Gives each test an engine of its own and plays the hunt scene by running frames by hand. The
 * constructor resets the shared statics and prepares content, services and scene list; Load then
 * sets the choice flags, loads the scene and keeps pointers to the HUD and the level controller. A
 * derived test must call Load before it uses those pointers, which are null until then. The
 * destructor resets the statics again, because they outlive the engine and would carry over into
 * the next test.
 */
#pragma once
// The gameplay scene "Game_Play_Kvo" loaded from the game's content at a chosen environment,
// level and mode, as the menus would leave them. Every test starts from fresh game statics, an
// empty preference store and time scale 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Services.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/HuntLevelTable.hpp"
#include "level/LevelsContoller_KT1.hpp"
#include "state/GameStatics.hpp"
#include "state/GlobalScripts.hpp"
#include "state/TimeScaleRule.hpp"

namespace leveltest {

using huntlevels::Environment;

class HuntScene : public ::testing::Test {
  protected:
    HuntScene() {
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
        engine::PlayerPrefs::DeleteAll();
        engine::Application::ResetFocusState();
        engine::Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        engine::ServiceOptions services;
        services.navigation = false;
        engine::InstallServices(engine_, services);
        engine::LoadBuildSettings();
        engine::SceneManager::LoadBuildList();
        // A failed load is kept as text so that a test can compare the exact line; an empty string
        // means no failure was reported.
        engine::SceneManager::SetFailureHandler([this](const std::string& m) { loadFailure_ = m; });
        // The fixed seed makes random picks repeat from run to run.
        engine::Random::InitState(7);
    }
    ~HuntScene() override {
        engine::Input::ClearInjected();
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
        engine::PlayerPrefs::DeleteAll();
    }

    // The menus' choice, then the scene; `frames` frames run so every component has started.
    void Load(Environment env, int level, bool boss = false, int frames = 2) {
        // The flags go in before the scene loads. One environment is true at a time, and challenge
        // and easy are opposites.
        Game_Controller_KT1::Forest = env == Environment::Forest;
        Game_Controller_KT1::Snow = env == Environment::Snow;
        Game_Controller_KT1::Desert = env == Environment::Desert;
        Game_Controller_KT1::challenge = boss;
        Game_Controller_KT1::easy = !boss;
        GlobalScripts::CurrLevelIndex = level;
        engine::SceneManager::LoadSceneNow("Game_Play_Kvo");
        hud_ = GamePlay_UI_Handler_KT1::instance.get();
        levels_ = LevelsContoller_KT1::instance.get();
        ASSERT_NE(hud_, nullptr);
        ASSERT_NE(levels_, nullptr);
        Frames(frames);
    }
    void Frames(int n) { engine_.RunFrames(n, 1.0 / 60.0); }
    // Unscaled seconds at 60 frames each, rounded to the nearest frame: 3.5 gives 210 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    // A missing path fails the test but still returns null, so the caller must not count on the
    // pointer.
    static engine::GameObject* Find(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // A missing object counts as inactive, without a failure.
    static bool Active(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }

    engine::Engine engine_;
    GamePlay_UI_Handler_KT1* hud_ = nullptr;
    LevelsContoller_KT1* levels_ = nullptr;
    std::string loadFailure_;
};

}  // namespace leveltest
