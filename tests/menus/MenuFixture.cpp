/*
 * Runs the real menu scene headless for the tests and lets them drive it by object path.
 * Construction resets the process-wide state, points the content at a folder of links and collects
 * scene load failures; destruction clears that state again for the next test. Between the two, a
 * test calls Load and then taps, runs frames and reads objects. The lookups all go through Obj,
 * which reports a missing path as a test failure and returns null, so the helpers built on it
 * check for null.
 */
#include "tests/menus/MenuFixture.hpp"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "menus/BackgroundMusic.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"

namespace fs = std::filesystem;

namespace menutest {

const std::string& MenuContentRoot() {
    static const std::string root = [] {
        const fs::path real = fs::path(LONGSHOT_SOURCE_DIR) / "content";
        // The process id keeps test processes running side by side out of each other's folders. A
        // leftover folder under the same id is removed first; that deletes the links in it, not
        // the files they point to.
        const fs::path dir =
            fs::temp_directory_path() / ("longshot-menu-content-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "scenes")
                fs::create_symlink(e.path(), dir / e.path().filename());
        // The scenes folder is a real one with links inside. Were it a link itself, the marker
        // scene written below would land in the game's own content.
        for (const auto& e : fs::directory_iterator(real / "scenes"))
            if (e.path().filename() != "Game_Play_Kvo.json")
                fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
        std::ofstream(dir / "scenes" / "Game_Play_Kvo.json")
            << R"({"objects": [{"name": "HuntMarker"}]})";
        return dir.string();
    }();
    return root;
}

MenuScene::MenuScene() {
    ResetGameStatics();
    timescale::Reset();
    engine::PlayerPrefs::DeleteAll();
    engine::Application::ResetQuit();
    engine::Content::SetRoot(MenuContentRoot());
    engine::ServiceOptions services;
    services.navigation = false;
    engine::InstallServices(engine_, services);
    engine::SceneManager::LoadBuildList();
    // The handler holds this fixture's address, so the destructor has to take it out before the
    // object goes.
    engine::SceneManager::SetFailureHandler(
        [this](const std::string& m) { failures_.push_back(m); });
}

MenuScene::~MenuScene() {
    engine::SceneManager::SetFailureHandler(nullptr);
    engine::Input::ClearInjected();
    engine::PlayerPrefs::DeleteAll();
    engine::Application::ResetQuit();
    timescale::Reset();
    ResetGameStatics();
}

void MenuScene::Load(const char* scene) {
    engine::SceneManager::LoadSceneNow(scene);
    Frames(2);
}

engine::GameObject* MenuScene::Obj(const std::string& path) {
    // Splits at the first slash: "Canvas/ExitPanel/Box" gives the root "Canvas" and the rest
    // "ExitPanel/Box" for Find. If a root of that name lacks the rest, later roots with the same
    // name are still tried.
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (engine::GameObject* r : engine_.activeScene().roots()) {
        if (r->name != root) continue;
        if (slash == std::string::npos) return r;
        if (engine::Transform* t = r->transform().Find(path.substr(slash + 1)))
            return &t->gameObject();
    }
    ADD_FAILURE() << "no object at " << path;
    return nullptr;
}

std::string MenuScene::TextAt(const std::string& path) {
    auto* t = Comp<engine::ui::Text>(path);
    return t ? t->text : std::string("<none>");
}

void MenuScene::Tap(const std::string& path) {
    if (auto* b = Comp<engine::ui::Button>(path)) {
        // A hidden button is reported but still pressed. Press goes straight to the button, so an
        // object covering it does not stop the tap; tests of covers have to inject pointer input
        // instead.
        EXPECT_TRUE(b->gameObject().activeInHierarchy()) << path << " tapped while hidden";
        b->Press();
    }
}

bool MenuScene::Playing(const std::string& object) {
    auto* a = Comp<engine::AudioSource>(object);
    return a && a->isPlaying();
}

bool MenuScene::WaitForMusic() {
    auto* music = Comp<BackgroundMusic>("Game Music");
    for (int i = 0; music && i < 1000 && !music->loaded(); ++i) {
        // Frames advance game time without waiting, so the sleep gives decoding real time: 1000
        // rounds of 10 milliseconds make the ten-second limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frames(1);
    }
    return music && music->loaded();
}

std::string MenuScene::SceneName() {
    return engine_.activeScene().name;
}

}  // namespace menutest
