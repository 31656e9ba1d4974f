#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace longshot {

struct Options {
    bool headless = false;
    bool realTime = false;
    bool stats = false;
    bool fullscreen = false;
    bool help = false;
    int frames = -1;  // -1: until quit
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

// Parses argv; on a bad command line returns nothing and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace longshot
