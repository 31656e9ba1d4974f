#include "app/App.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/Autoplay.hpp"
#include "app/Options.hpp"
#include "app/Window.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Services.hpp"

namespace longshot {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogError;

namespace {

fs::path DataFolder(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (char* p = SDL_GetPrefPath("Longshot", "Longshot")) {
        fs::path out = p;
        SDL_free(p);
        return out;
    }
    return fs::path(std::getenv("HOME") ? std::getenv("HOME") : ".") / ".longshot";
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::string error;
    std::optional<Options> parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "longshot: %s\n", error.c_str());
        return 2;
    }
    const Options& o = *parsed;
    if (o.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }

    engine::Content::SetRoot(o.contentDir.empty() ? engine::Content::FindDefaultRoot(argv[0])
                                                  : fs::path(o.contentDir));
    engine::PlayerPrefs::Open(DataFolder(o));
    engine::Random::InitState(
        o.seedGiven ? o.seed
        : o.autoplay.empty()
            ? static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            : 1u);

    if (o.quality >= 0) engine::QualitySettings::SetQualityLevel(o.quality);

    int code = 0;
    {
        engine::Engine engine;
        std::unique_ptr<GameWindow> window;
        if (!o.headless) {
            window = GameWindow::Open(engine, o, error);
            if (!window) Log("no window ({}): running headless", error);
        }
        engine::ServiceOptions services;
        services.nullAudio = services.nullRenderer = !window;  // a window brings its renderer
        engine::InstallServices(engine, services);
        if (window) window->InstallRenderer();
        try {
            engine::LoadBuildSettings();
            engine::SceneManager::LoadBuildList();
            const auto& build = engine::SceneManager::buildList();
            std::string first = !o.scene.empty() ? o.scene : (build.empty() ? "" : build.front());
            if (first.empty())
                throw engine::ContentError("build.json: /scenes: the build lists no scene");
            engine::SceneManager::LoadSceneNow(first);
        } catch (const engine::ContentError& e) {
            LogError("{}", e.what());
            engine::PlayerPrefs::Close();
            return 1;
        }

        std::optional<AutoplayDriver> driver;
        if (!o.autoplay.empty()) {
            driver = AutoplayDriver::Load(o.autoplay, MakeAutoplayHooks(window.get()), error);
            if (!driver) {
                std::fprintf(stderr, "%s\n", error.c_str());
                engine::PlayerPrefs::Close();
                return 2;
            }
        }

        // Scripted and headless runs take a fixed 1/60 s per frame so they repeat exactly.
        const bool fixedDelta = !o.realTime && (driver || !window);
        int frames = 0;
        while (!engine::Application::quitRequested()) {
            if (o.frames >= 0 && frames >= o.frames) break;
            if (driver && !driver->BeforeFrame()) break;
            if (window && !window->PumpEvents()) break;
            if (window && !o.screenshot.empty() && o.frames >= 0 && frames == o.frames - 1)
                window->RequestScreenshot(o.screenshot);
            if (fixedDelta)
                engine.Frame(1.0 / 60.0);
            else
                engine.Frame();
            ++frames;
            if (driver) driver->AfterFrame();
            if (window && o.stats && frames % 60 == 0) window->PrintStats();
        }
        code = driver ? driver->exitCode() : 0;
        if (engine::Application::exitCode != 0) code = engine::Application::exitCode;
        if (window && !o.screenshot.empty() && !window->screenshotWritten()) {
            LogError("screenshot {} was not written", o.screenshot);
            if (code == 0) code = 1;
        }
        Log("stopped after {} frames", frames);
    }
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    return code;
}

}  // namespace longshot
