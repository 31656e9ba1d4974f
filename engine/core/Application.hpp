#pragma once
// Application-wide services: web pages, quitting, frame rate, screen size (and, from its own
// header, the quality level).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/QualitySettings.hpp"

namespace engine {

struct Application {
    static inline int targetFrameRate = -1;
    // False where scenes are loaded to be looked at rather than played (the navigation baker).
    static inline bool isPlaying = true;
    // Debug readouts on screen (the command line's --stats); players never see them.
    static inline bool showStats = false;
    static inline std::string platformName = "Desktop";
    // What the process returns when the game stops (content errors make it non-zero).
    static inline int exitCode = 0;

    // Opens a web page. Only http and https addresses that the build's settings list are
    // opened (the platform backend does it without a shell); anything else is refused and logged.
    static bool OpenURL(std::string_view url);
    // The build's web addresses by name ("privacy", "rate", "developer"), from content settings.
    static void SetAllowedUrls(std::vector<std::pair<std::string, std::string>> namedUrls);
    static std::string SettingsUrl(std::string_view name);  // "" when not set
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
    // The window layer installs the real opener; headless runs only log.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // The platform layer reports focus and background changes here (SDL's window focus and
    // background events, or an autoplay step). Each change is sent once to every live, enabled
    // component of a running scene as OnApplicationFocus / OnApplicationPause; repeating the
    // current state sends nothing.
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool paused);
    static bool isFocused();
    static bool isPaused();
    static void ResetFocusState();  // focused and not paused, for tests and a new run
};

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline bool fullScreen = false;
    static inline float dpi = 96.f;
};

}  // namespace engine
