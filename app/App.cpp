/*
 * Runs the program from command line to exit code. RunApp parses the options, opens the saved
 * progress, builds the engine with its services and optional window, loads the first scene and
 * steps frames until something asks to stop. An optional autoplay driver and narrator wrap the
 * frames and can affect the exit code. Bad usage returns 2 and content that cannot be loaded
 * returns 1. Progress is opened before the engine exists and, on the normal path, saved and closed
 * after it is gone.
 */
#include "app/App.hpp"

#include "ads/AdvertLayer.hpp"
#include "state/SceneHolds.hpp"

#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/Autoplay.hpp"
#include "app/Narrator.hpp"
#include "app/Options.hpp"
#include "app/SceneChoice.hpp"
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
#include "engine/services/EngineStatics.hpp"
#include "engine/services/Services.hpp"
#include "state/StaticsTable.hpp"

namespace longshot {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogError;

namespace {

fs::path DataFolder(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    if (char* p = SDL_GetPrefPath("Longshot", "Longshot")) {
        // SDL allocates this string, so it is copied before being freed. A null result falls
        // through to a folder under HOME, or under the current directory when HOME is unset.
        fs::path out = p;
        SDL_free(p);
        return out;
    }
    return fs::path(std::getenv("HOME") ? std::getenv("HOME") : ".") / ".longshot";
}

// A system shutdown (SIGTERM) or Ctrl+C is a quit: the frame loop ends, progress is saved and
// everything closes as after the player quits.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    // Storing a flag is about all a signal handler may do; the logging and saving happen in the
    // frame loop, which checks it between frames.
    g_stopSignal = signal;
}

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// The help text needs the build list; a content folder that cannot give one still gets help.
std::string HelpText() {
    try {
        engine::SceneManager::LoadBuildList();
    } catch (const engine::ContentError&) {
    }
    const std::vector<std::string>& build = engine::SceneManager::buildList();
    std::vector<std::string> others = KnownScenes();
    // This relies on KnownScenes listing the build's scenes first: with 3 build scenes out of 5
    // known, the first 3 are dropped and 2 remain.
    others.erase(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(build.size()));
    return UsageText(build, others);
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
    // The root is set before the help branch because the help text loads the build list from it.
    engine::Content::SetRoot(o.contentDir.empty() ? engine::Content::FindDefaultRoot(argv[0])
                                                  : fs::path(o.contentDir));
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    std::error_code ec;
    // Checked after the help branch, so help still works with a wrong folder. The error_code
    // overload reports trouble as false instead of throwing.
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec)) {
        std::fprintf(stderr, "longshot: --content takes a folder, got \"%s\"\n",
                     Excerpt(o.contentDir, 120).c_str());
        return 2;
    }
    CatchStopSignals();
    engine::Application::showStats = o.stats;
    engine::PlayerPrefs::Open(DataFolder(o));
    // A given seed wins. Otherwise an autoplay script gets the fixed seed 1, so it repeats, and a
    // normal run is seeded from the clock.
    engine::Random::InitState(
        o.seedGiven ? o.seed
        : o.autoplay.empty()
            ? static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            : 1u);

    // A negative quality means none was chosen, and the level is left as it is.
    if (o.quality >= 0) engine::QualitySettings::SetQualityLevel(o.quality);

    int code = 0;
    {
        // The engine lives in this inner block so that its systems are destroyed while the saved
        // progress is still open. The window, driver and narrator are declared after it and
        // therefore go first. Early returns inside the block skip the closing lines at the end, so
        // they close the progress themselves.
        engine::Engine engine;
        std::unique_ptr<GameWindow> window;
        if (!o.headless) {
            window = GameWindow::Open(engine, o, error);
            if (!window) Log("no window ({}): running headless", error);
        }
        engine::ServiceOptions services;
        services.nullAudio = services.nullRenderer = !window;  // a window brings its renderer
        engine::InstallServices(engine, services);
        // Adverts and analytics: nothing of them runs until the player has agreed.
        InstallAdvertLayer(engine);
        InstallSceneHolds(engine);
        if (window) window->InstallRenderer();
        engine::RegisterEngineStatics();
        RegisterGameStatics();
        std::string first;
        try {
            engine::LoadBuildSettings();
            engine::SceneManager::LoadBuildList();
            const auto& build = engine::SceneManager::buildList();
            // A scene named in the options goes before the first one in the build list.
            first = !o.scene.empty() ? o.scene : (build.empty() ? "" : build.front());
            if (first.empty())
                throw engine::ContentError("build.json: /scenes: the build lists no scene");
        } catch (const engine::ContentError& e) {
            LogError("{}", e.what());
            engine::PlayerPrefs::Close();
            return 1;
        }
        if (!IsKnownScene(first)) {
            std::fprintf(stderr, "longshot: --scene: no scene named \"%s\" (one of: %s)\n",
                         Excerpt(first, 60).c_str(), SceneNamesForError().c_str());
            engine::PlayerPrefs::Close();
            return 2;
        }

        // The script is read before the start scene, so its leading state lines shape it.
        std::optional<AutoplayDriver> driver;
        if (!o.autoplay.empty()) {
            // The hooks receive a null window in a headless run.
            driver = AutoplayDriver::Load(o.autoplay, MakeAutoplayHooks(window.get()), error);
            if (!driver) {
                std::fprintf(stderr, "%s\n", error.c_str());
                engine::PlayerPrefs::Close();
                return 2;
            }
            // A failure here ends the run before a scene is loaded, with the driver's own exit
            // code.
            if (!driver->ApplyLeadingState()) {
                engine::PlayerPrefs::Close();
                return driver->exitCode();
            }
        }
        try {
            engine::SceneManager::LoadSceneNow(first);
        } catch (const engine::ContentError& e) {
            LogError("{}", e.what());
            engine::PlayerPrefs::Close();
            return 1;
        }

        std::optional<Narrator> narrator;
        if (o.narrate)
            narrator.emplace([](const std::string& line) {
                std::fprintf(stdout, "%s\n", line.c_str());
                std::fflush(stdout);  // in step with the log lines on stderr
            });

        // Scripted and headless runs take a fixed 1/60 s per frame so they repeat exactly.
        const bool fixedDelta = !o.realTime && (driver || !window);
        int frames = 0;
        while (!engine::Application::quitRequested()) {
            if (g_stopSignal) {
                Log("quitting on signal {}: saving", static_cast<int>(g_stopSignal));
                break;
            }
            // A negative limit means no limit, and 0 stops before the first frame.
            if (o.frames >= 0 && frames >= o.frames) break;
            if (driver && !driver->BeforeFrame()) break;
            if (window && !window->PumpEvents()) break;
            // The request is made just before the last frame, so that this frame is the one
            // captured: with a limit of 60, when `frames` is 59.
            if (window && !o.screenshot.empty() && o.frames >= 0 && frames == o.frames - 1)
                window->RequestScreenshot(o.screenshot);
            if (fixedDelta)
                engine.Frame(1.0 / 60.0);
            else
                engine.Frame();
            ++frames;
            if (driver) driver->AfterFrame();
            if (narrator) narrator->AfterFrame();
            if (window && o.stats && frames % 60 == 0) window->PrintStats();
        }
        code = driver ? driver->exitCode() : 0;
        // A nonzero application code replaces the driver's. A missing screenshot turns only a 0
        // into 1, so an earlier failure code survives, and the narrator has the last word.
        if (engine::Application::exitCode != 0) code = engine::Application::exitCode;
        if (window && !o.screenshot.empty() && !window->screenshotWritten()) {
            LogError("screenshot {} was not written", o.screenshot);
            if (code == 0) code = 1;
        }
        if (narrator) code = narrator->Finish(code, driver ? driver->failure() : std::string());
        Log("stopped after {} frames", frames);
    }
    // Saving after the block also catches values written while the engine was shutting down.
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    return code;
}

}  // namespace longshot
