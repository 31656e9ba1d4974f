#pragma once
// The hunter's rig and the gameplay HUD loaded from the game's content as the hunting scene
// binds them (HuntPlayer as "Player", HuntHud as "HUD"), on the range's ground with its stag.
// Every test starts from fresh game statics, an empty preference store and time scale 1; the
// statics a test sets before Load() are what the menus would have left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"

namespace hudtest {

class HuntRig : public ::testing::Test {
  protected:
    HuntRig() {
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
        // A scene load the test asks for is recorded, not carried out (the menu is not here).
        engine::SceneManager::SetFailureHandler([this](const std::string& m) { loadFailure_ = m; });
    }
    ~HuntRig() override {
        engine::Input::ClearInjected();
        engine::Application::ResetFocusState();
        ResetGameStatics();
        timescale::Reset();
        engine::Time::timeScale = 1.f;
        engine::PlayerPrefs::DeleteAll();
    }

    void Load() {
        engine::SceneManager::LoadSceneNow("HuntRig");
        hud_ = GamePlay_UI_Handler_KT1::instance.get();
        ASSERT_NE(hud_, nullptr);
    }
    void Frames(int n) { engine_.RunFrames(n, 1.0 / 60.0); }
    // Runs frames for `seconds` of real time.
    void RealSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    static engine::GameObject* Find(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    static bool Active(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const char* path) {
        engine::GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : std::string("<no text>");
    }
    std::string ActiveSceneName() const { return engine::SceneManager::GetActiveScene().name; }

    engine::Engine engine_;
    GamePlay_UI_Handler_KT1* hud_ = nullptr;
    std::string loadFailure_;
};

}  // namespace hudtest
