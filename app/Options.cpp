/*
 * Builds the help text and turns the command line into Options. ParseOptions walks the arguments
 * once, with small helpers that fetch an option's value and read numbers, and checks rules between
 * options after the walk. On the first problem it returns nothing and leaves one line in error.
 * Outside text is shortened by Excerpt before it goes into a message.
 */
#include "app/Options.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "app/AutoplayReader.hpp"

namespace longshot {

// Only puts the text together; the caller supplies both scene lists, and they appear in the order
// given.
std::string UsageText(const std::vector<std::string>& build,
                      const std::vector<std::string>& others) {
    std::string text =
        "usage: longshot [options]\n"
        "  --headless          run without window or sound\n"
        "  --frames N          run N frames, then exit\n"
        "  --scene NAME        start on this scene instead of the first of the build\n"
        "  --data-dir DIR      folder of the saved progress (default: the user's data folder)\n"
        "  --content DIR       content folder (default: the bundled one)\n"
        "  --seed S            seed of the random generator\n"
        "  --autoplay FILE     drive the game from a script of input and expectations\n"
        "  --real-time         autoplay frames take real time instead of 1/60 s each\n"
        "  --screenshot FILE   write a PNG of the last frame (with --frames; needs the window)\n"
        "  --stats             print frame statistics\n"
        "  --narrate           tell what happens in the hunt, line by line, then a summary;\n"
        "                      the exit code is 1 unless a hunt was won (the demo of play.sh)\n"
        "  --fullscreen        start in full screen\n"
        "  --size WxH          window size (default 1280x720)\n"
        "  --quality LEVEL     low, medium or high (default high)\n"
        "  --help              this text\n"
        "\n"
        "scenes of the build (--scene NAME; the game starts on the first):\n";
    if (build.empty()) text += "  (the content folder lists none)\n";
    for (const auto& s : build) text += "  " + s + "\n";
    // The heading appears only when there are other scenes, whereas an empty build list gets a
    // line of its own above.
    if (!others.empty())
        text += "other scenes of the content folder (more dressings, previews, tests and tools):\n";
    for (const auto& s : others) text += "  " + s + "\n";
    text +=
        "\n"
        "controls (keyboard and mouse, gamepad, touch):\n"
        "  look                mouse, right stick, or drag on the right half of the screen\n"
        "  walk                W A S D or arrows, left stick, or the on-screen stick\n"
        "  fire                left mouse button or Left Ctrl, right trigger, or the Fire button\n"
        "  scope               right mouse button or Left Alt, left trigger, or the Scope button\n"
        "  zoom                mouse wheel, or the scope's slider and dial\n"
        "  jump                Space, pad A\n"
        "  sprint, hold breath Left Shift, left shoulder or stick click, or the Breath button\n"
        "  reload / rifle      R / Q, pad X / Y\n"
        "  aim offset          Z X C V (down, up, left, right), the pad's cross\n"
        "  skip bullet camera  left mouse button, Left Ctrl or Space, right trigger, or a tap\n"
        "  pause               the pause button on screen\n";
    return text;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    // Sets the message and yields nullopt, so a caller can report and leave in one return
    // statement.
    auto fail = [&](const std::string& what) {
        error = what;
        return std::nullopt;
    };
    // Starts at 1 because argv[0] is the program. Parsing goes on after --help, so a bad option
    // behind it is still an error. A repeated option that takes a value overwrites the earlier
    // one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const std::string opt = Excerpt(a, 40);
        // The value of an option that takes one; null (with the error) when it is missing.
        auto value = [&](const char* what) -> const char* {
            // The count is tested before the next argument is read. An empty argument, as a script
            // passes for an unset variable, counts as missing.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = fmt::format("{} needs {}", opt, what);
                return nullptr;
            }
            // Moves i onto the value, so the loop does not take it for an option next.
            return argv[++i];
        };
        auto number = [&](const char* s, auto& out, const char* what) {
            // from_chars stops at the first character it cannot use, so the end must be checked as
            // well: "12abc" gives 12 but stops at the a and is refused. Numbers too large for the
            // type are reported through ec.
            auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
            if (ec != std::errc() || *p != '\0') {
                error = fmt::format("{} takes {}, got \"{}\"", opt, what, Excerpt(s, 40));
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
        } else if (a == "--narrate") {
            o.narrate = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            const char* v = value("a number of frames");
            // Either helper has already written the error when it fails, so nothing is added here.
            if (!v || !number(v, o.frames, "a number of frames 0 or more")) return std::nullopt;
            // A minus sign parses without trouble, so the lower bound needs its own test.
            if (o.frames < 0)
                return fail(
                    fmt::format("--frames takes a number of frames 0 or more, got {}", o.frames));
        } else if (a == "--seed") {
            const char* v = value("a whole number");
            if (!v || !number(v, o.seed, "a whole number 0 or more")) return std::nullopt;
            // Records that a seed was given, which the value alone could not tell if it equals the
            // default.
            o.seedGiven = true;
        } else if (a == "--quality") {
            const char* v = value("low, medium or high");
            if (!v) return std::nullopt;
            std::string_view q = v;
            // The levels are stored as 0, 1 and 2; -1 marks an unknown word and never leaves this
            // function, because the next test refuses it.
            o.quality = q == "low" ? 0 : q == "medium" ? 1 : q == "high" ? 2 : -1;
            if (o.quality < 0)
                return fail(
                    fmt::format("--quality takes low, medium or high, got \"{}\"", Excerpt(q, 40)));
        } else if (a == "--size") {
            const char* v = value("WIDTHxHEIGHT");
            if (!v) return std::nullopt;
            const std::string_view s = v;
            const auto x = s.find('x');
            const std::string what =
                fmt::format("WIDTHxHEIGHT, each {}..{}", kMinWindowSide, kMaxWindowSide);
            if (x == std::string_view::npos)
                return fail("--size takes " + what + ", got \"" + Excerpt(s, 40) + "\"");
            // The halves are copied into strings because number needs a terminating zero, which a
            // view into the middle of the argument lacks. "1280x720" splits into 1280 and 720.
            // "1280x" leaves an empty height and "800x600x2" a height of "600x2", and number
            // refuses both.
            const std::string w(s.substr(0, x)), h(s.substr(x + 1));
            if (!number(w.c_str(), o.width, what.c_str()) ||
                !number(h.c_str(), o.height, what.c_str()))
                return std::nullopt;
            // The range is tested once both sides are read, and both limits are themselves
            // allowed.
            if (o.width < kMinWindowSide || o.width > kMaxWindowSide || o.height < kMinWindowSide ||
                o.height > kMaxWindowSide)
                return fail("--size takes " + what + ", got " + Excerpt(s, 40));
        } else if (a == "--scene" || a == "--data-dir" || a == "--content" || a == "--autoplay" ||
                   a == "--screenshot") {
            const char* v = value(a == "--scene"        ? "a scene name"
                                  : a == "--screenshot" ? "a PNG file name"
                                  : a == "--autoplay"   ? "a script file"
                                                        : "a folder");
            if (!v) return std::nullopt;
            // The last branch stands for --screenshot, so an option added to the condition above
            // needs its own branch here or it would overwrite the picture's name.
            std::string& dst = a == "--scene"      ? o.scene
                               : a == "--data-dir" ? o.dataDir
                               : a == "--content"  ? o.contentDir
                               : a == "--autoplay" ? o.autoplay
                                                   : o.screenshot;
            dst = v;
        } else {
            return fail("unknown option " + opt + " (see --help)");
        }
    }
    // Rules between options wait until the walk is over, so they hold in whatever order the
    // options were given.
    if (!o.screenshot.empty() && o.headless)
        return fail("--screenshot needs the window; it cannot be used with --headless");
    // The picture is of the last frame, so the run must have one.
    if (!o.screenshot.empty() && o.frames < 1)
        return fail("--screenshot needs --frames N (1 or more): the picture is of frame N");
    return o;
}

}  // namespace longshot
