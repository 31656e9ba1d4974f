#include "app/Options.hpp"

#include <charconv>
#include <cstring>
#include <string_view>

namespace longshot {

const char* UsageText() {
    return "usage: longshot [options]\n"
           "  --headless          run without window or sound\n"
           "  --frames N          run N frames, then exit\n"
           "  --scene NAME        start on this scene instead of the first of the build\n"
           "  --data-dir DIR      folder of the saved progress (default: the user's data folder)\n"
           "  --content DIR       content folder (default: the bundled one)\n"
           "  --seed S            seed of the random generator\n"
           "  --autoplay FILE     drive the game from a script of input and expectations\n"
           "  --real-time         autoplay frames take real time instead of 1/60 s each\n"
           "  --screenshot FILE   write a PNG of the last frame (with --frames)\n"
           "  --stats             print frame statistics\n"
           "  --fullscreen        start in full screen\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --quality LEVEL     low, medium or high (default high)\n"
           "  --help              this text\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](const char* s, auto& out) {
            auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
            if (ec != std::errc() || *p != '\0') {
                error = std::string(a) + ": not a number: " + s;
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            const char* v = value("a number of frames");
            if (!v || !number(v, o.frames)) return std::nullopt;
            if (o.frames < 0) {
                error = "--frames: must not be negative";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v || !number(v, o.seed)) return std::nullopt;
            o.seedGiven = true;
        } else if (a == "--quality") {
            const char* v = value("low, medium or high");
            if (!v) return std::nullopt;
            std::string_view q = v;
            o.quality = q == "low" ? 0 : q == "medium" ? 1 : q == "high" ? 2 : -1;
            if (o.quality < 0) {
                error = "--quality: expected low, medium or high, got " + std::string(q);
                return std::nullopt;
            }
        } else if (a == "--size") {
            const char* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            std::string_view s = v;
            auto x = s.find('x');
            if (x == std::string_view::npos) {
                error = "--size: expected WIDTHxHEIGHT";
                return std::nullopt;
            }
            std::string w(s.substr(0, x)), h(s.substr(x + 1));
            if (!number(w.c_str(), o.width) || !number(h.c_str(), o.height)) return std::nullopt;
        } else if (a == "--scene" || a == "--data-dir" || a == "--content" || a == "--autoplay" ||
                   a == "--screenshot") {
            const char* v = value("a value");
            if (!v) return std::nullopt;
            std::string& dst = a == "--scene"      ? o.scene
                               : a == "--data-dir" ? o.dataDir
                               : a == "--content"  ? o.contentDir
                               : a == "--autoplay" ? o.autoplay
                                                   : o.screenshot;
            dst = v;
        } else {
            error = "unknown option " + std::string(a) + " (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace longshot
