#pragma once
// The main menu scene from the game's content, run headless: fresh game statics, an empty
// preference store, failures of scene loads collected instead of ending the process. The content
// root is the game's own, seen through a folder of links that adds a small "Game_Play_Kvo" of its
// own (a marker object), so the menu's loads can complete however far the hunt scene has come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {
class AudioSource;
namespace ui {
class Text;
class Button;
}  // namespace ui
}  // namespace engine

namespace menutest {

// The folder of links (made once per process).
const std::string& MenuContentRoot();

class MenuScene : public ::testing::Test {
  public:
    MenuScene();
    ~MenuScene() override;

    // Loads the menu scene (set prefs and statics first) and runs two frames.
    void Load(const char* scene = "MainMenu_Kvo");
    void Frames(int n) { engine_.RunFrames(n, 1.0 / 60.0); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    // An object by its path from a root of the active scene, inactive ones included; the test
    // fails where there is none.
    engine::GameObject* Obj(const std::string& path);
    template <typename T>
    T* Comp(const std::string& path) {
        engine::GameObject* go = Obj(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    bool Active(const std::string& path) {
        engine::GameObject* go = Obj(path);
        return go && go->activeInHierarchy();
    }
    bool ActiveSelf(const std::string& path) {
        engine::GameObject* go = Obj(path);
        return go && go->activeSelf();
    }
    std::string TextAt(const std::string& path);
    // Presses the button at the path as a tap would (its content bindings run).
    void Tap(const std::string& path);
    // True while the audio source of the scene object is playing.
    bool Playing(const std::string& object);
    std::string SceneName();
    // Runs frames (in real time too) until the menu music has decoded; false after 10 seconds.
    bool WaitForMusic();

    engine::Engine engine_;
    std::vector<std::string> failures_;
};

// Paths of the menu scene.
inline const std::string kMain = "Canvas/MainMenuPanel";
inline const std::string kSel = "Canvas/LevelSelection";
inline const std::string kModes = kSel + "/Modescrollview";
inline const std::string kBoards = kSel + "/levelselection";
inline const std::string kShop = kSel + "/GunSelectionPanel";

}  // namespace menutest
