#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace longshot {

struct Options {
    bool headless = false;
    bool realTime = false;
    bool stats = false;
    bool fullscreen = false;
    bool help = false;
    bool narrate = false;  // tell the hunt line by line; exit 1 unless a hunt was won
    int frames = -1;       // -1: until quit
    int width = 1280;
    int height = 720;
    int quality = -1;  // QualitySettings level; -1 keeps the engine's
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;
    std::string dataDir;
    std::string contentDir;
    std::string autoplay;
    std::string screenshot;
};

// The window sizes the game accepts, in pixels, each side.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

// Parses argv; on a bad command line returns nothing and sets `error` (one line naming the
// option and what it takes).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
// The help text, with the scenes that --scene can start: the build's, then any other.
std::string UsageText(const std::vector<std::string>& build,
                      const std::vector<std::string>& others);

}  // namespace longshot
