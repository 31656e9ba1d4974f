// The script reader on its own: every step's form is accepted, and bad lines (wrong types,
// numbers past what a step can use, input built to exhaust the reader) each give one short line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AutoplayReader.hpp"

namespace {

using longshot::AutoplayStep;
using longshot::LineKind;
using longshot::ReadAutoplayLine;

// A line the reader must accept, with the step name it must report for it.
struct GoodLine {
    const char* text;
    const char* kind;
};

// The kind is the entry that names the step, not just any known key: "frames" alone is a step, but
// beside "hold" it is only the length, and an "until" line reports "until" rather than the
// expectation inside it.
TEST(AutoplayReader, ReadsEveryFormOfStep) {
    const GoodLine lines[] = {
        {R"({"frames": 3})", "frames"},
        {R"({"seconds": 1.5})", "seconds"},
        {R"({"press": "Fire1"})", "press"},
        {R"({"hold": "Fire2", "frames": 3})", "hold"},
        {R"({"hold": ["LeftShift", "W"], "seconds": 0.5})", "hold"},
        {R"({"axis": "Mouse X", "value": -4, "seconds": 0.25})", "axis"},
        {R"({"axes": {"Horizontal": 1, "Vertical": 1}, "frames": 30})", "axes"},
        {R"({"drag": "Canvas/Slider", "to": [100, 20], "frames": 10})", "drag"},
        {R"({"aim": "Stag", "offset": [0, 1.2, 0.3]})", "aim"},
        {R"({"set_static": "GlobalScripts.CurrLevelIndex", "int": 7})", "set_static"},
        {R"({"set_static": "RenderSettings.fogColor", "color": [10, 20, 30, 255]})", "set_static"},
        {R"({"set_field": {"component": "Timer", "field": "time"}, "float": 9.5})", "set_field"},
        {R"({"set_field": {"component": "T", "field": "kills[12]", "path": "A/B"}, "int": 1})",
         "set_field"},
        {R"({"call": {"component": "G", "method": "OnTapPause"}, "args": []})", "call"},
        {R"({"call": {"component": "G", "method": "M"}, "args": [{"field": {"component": "H", "field": "b"}}]})",
         "call"},
        {R"({"expect_field": {"component": "L", "field": "kills[12]"}, "at_least": 1, "at_most": 3})",
         "expect_field"},
        {R"({"expect_field": {"component": "L", "field": "Panel"}, "color": [255, 0, 0, 255], "tolerance": 2})",
         "expect_field"},
        {R"({"expect_static": "Game_Controller_KT1.challenge", "bool": true})", "expect_static"},
        {R"({"expect_component": "DamageManager", "count": 0})", "expect_component"},
        {R"({"expect_event": "GamePlay_Pause_12"})", "expect_event"},
        {R"({"expect_no_event": "GamePlay_Pause_12"})", "expect_no_event"},
        {R"({"set_clock": "2028-02-29 23:59:59"})", "set_clock"},
        {R"({"advance_clock": 86400})", "advance_clock"},
        {R"({"load_scene": "Boot"})", "load_scene"},
        {R"({"expect_no_log": "error"})", "expect_no_log"},
        {R"({"expect_moved": "Player", "at_most": 0.5})", "expect_moved"},
        {R"({"focus": false})", "focus"},
        {R"({"background": true})", "background"},
        {R"({"until": {"expect_static": "X.y", "bool": true}, "timeout_frames": 10})", "until"},
    };
    for (const GoodLine& l : lines) {
        // A fresh step for each line, so nothing read from the previous one can make this one
        // pass.
        AutoplayStep step;
        std::string why;
        EXPECT_EQ(ReadAutoplayLine(l.text, step, why), LineKind::Step) << l.text << ": " << why;
        EXPECT_EQ(step.kind, l.kind) << l.text;
    }
}

// A comment may be indented, and what follows the # is never parsed: the last line holds broken
// JSON and is still skipped.
TEST(AutoplayReader, SkipsBlankLinesAndComments) {
    for (const char* text : {"", "   ", "\t\r", "# a comment", "   # indented {\"frames\": x"}) {
        AutoplayStep step;
        std::string why;
        EXPECT_EQ(ReadAutoplayLine(text, step, why), LineKind::Skip) << text;
    }
}

// Owns its text, since several of the lines are built at run time and one is over ten million
// characters long.
struct BadLine {
    std::string text;
    const char* says;  // part of the reason
};

TEST(AutoplayReader, EachBadLineIsOneShortLine) {
    // The numbers probe different limits. 2147483647 still fits an int but is more frames than a
    // step takes; 99999999999 is past 32 bits; 256 is one above a colour's top value. 1e400 is too
    // large for a double, so the line already fails as JSON and the reason speaks of an object,
    // while 1e300 parses and then fails the axis range. February 2026 has 28 days, so the 30th is
    // refused, unlike the leap day 2028-02-29 among the good lines.
    const std::vector<BadLine> lines{
        {R"({"expect_text": "A", "equals": 5})", "\"equals\": S"},
        {std::string(60000, '['), "nested at most"},
        {"{\"until\": " + std::string(30000, '{') + "\"a\":" + std::string(30000, '}'),
         "nested at most"},
        {R"({"drag": "A", "to": [1, 2], "frames": 2147483647})", "\"frames\": N"},
        {R"({"frames": 18446744073709551615})", "whole number"},
        {R"({"frames": -1})", "whole number"},
        {R"({"frames": 2.5})", "whole number"},
        {R"({"frames": 1e400})", "a JSON object"},
        {R"({"set_pref": "Coins", "int": 99999999999})", "32-bit"},
        {R"({"axis": "Mouse X", "value": 1e300, "frames": 1})", "-10000..10000"},
        {R"({"axes": {"Horizontal": "left"}, "frames": 1})", "axes"},
        {R"({"hold": [], "frames": 1})", "hold"},
        {R"({"hold": "X", "frames": 1, "seconds": 1})", "either"},
        {R"({"hold": "X"})", "either"},
        {R"({"press": "A", "click": "B"})", "one step per line"},
        {R"({"frames": 3, "press": "X"})", "no entry \"frames\" in a press step"},
        {R"({"set_clock": "2026-02-30 10:00:00"})", "YYYY-MM-DD"},
        {R"({"set_clock": "25.12.2026"})", "YYYY-MM-DD"},
        {R"({"expect_field": {"component": "A", "field": "x[abc]"}, "int": 1})", "index"},
        {R"({"expect_field": {"component": "A", "field": "x"}, "int": 1, "bool": true})", "one of"},
        {R"({"expect_field": {"component": "A"}, "int": 1})", "\"field\": NAME"},
        {R"({"expect_field": {"component": "A", "field": "x", "extra": 1}, "int": 1})",
         "\"field\": NAME"},
        {R"({"set_static": "X.y", "int": 1, "float": 0})", "one of"},
        {R"({"set_static": "X.y", "int": 1, "at_least": 0})", "no entry \"at_least\""},
        {R"({"set_static": "X.y", "color": [0, 0, 0, 256]})", "0..255"},
        {R"({"expect_static": "X.y", "float": 1, "tolerance": -1})", "tolerance"},
        {R"({"call": {"component": "A", "method": "B"}, "args": [1, 2]})", "at most one"},
        {R"({"call": {"component": "A", "method": "B"}, "args": [[1]]})", "argument"},
        {R"({"until": {"frames": 3}, "timeout_frames": 3})", "expectation"},
        {R"({"until": {"expect_log": "x"}})", "timeout_frames"},
        {R"({"expect_moved": "Player"})", "at_least"},
        {R"({"focus": "no"})", "true or false"},
        {R"({"load_scene": ""})", "non-empty"},
        {R"({"aim": "A", "offset": [0, 1]})", "[X, Y, Z]"},
        {R"({"dance": 1})", "a known step"},
        {R"({"frames": 3, "speed": 2})", "no entry \"speed\" in a frames step"},
        {R"([1, 2])", "a JSON object naming one step"},
        {R"({})", "a JSON object naming one step"},
        {"not json at all", "a JSON object"},
        {"{\"press\": \"\xff\xfe\"}", "a JSON object"},
        {"{\"press\": " + std::string(10 << 20, 'x') + "}", "at most"},
        {"{\"" + std::string(5000, 'k') + "\": 1}", "a known step"},
    };
    for (const BadLine& l : lines) {
        AutoplayStep step;
        std::string why;
        // Failure messages show only the first 60 characters, or the huge lines would flood the
        // test's output.
        const std::string shown = l.text.substr(0, 60);
        // Stops at the first line that isn't refused; the checks on the reason below would mean
        // nothing for it.
        ASSERT_EQ(ReadAutoplayLine(l.text, step, why), LineKind::Bad) << shown;
        EXPECT_NE(why.find(l.says), std::string::npos) << shown << " -> " << why;
        // Reasons share this opening because a script's error puts the file and line number in
        // front, as in "two.autoplay:5: expected ...".
        EXPECT_TRUE(why.starts_with("expected ")) << why;
        // Holds for the ten-megabyte line as well, so a reason can't quote its input in full.
        EXPECT_LE(why.size(), 400u) << shown;
        EXPECT_EQ(why.find('\n'), std::string::npos) << shown;
    }
}

// Excerpts are what keep a reason to one short line: control characters such as the newline each
// become a question mark, and a long text is cut with its full length noted behind.
TEST(AutoplayReader, ExcerptsAreShortAndPrintable) {
    EXPECT_EQ(longshot::Excerpt("short"), "short");
    EXPECT_EQ(longshot::Excerpt("a\nb\x01"), "a?b?");
    const std::string cut = longshot::Excerpt(std::string(500, 'x'), 120);
    EXPECT_EQ(cut, std::string(120, 'x') + "... (500 characters)");
    // Cut between the two bytes of an "é": the half character goes.
    std::string accents;
    // Each "é" is two bytes, so the text is 200 bytes long; the count in brackets is of bytes,
    // although it says characters.
    for (int i = 0; i < 100; ++i) accents += "\xc3\xa9";
    // Five bytes hold two whole letters and the first half of a third; dropping that half leaves
    // four bytes of valid UTF-8.
    const std::string e = longshot::Excerpt(accents, 5);
    EXPECT_EQ(e, "\xc3\xa9\xc3\xa9... (200 characters)");
}

TEST(AutoplayReader, AFolderOrAMissingFileIsNoScript) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "autoplay_reader_test";
    fs::create_directories(dir);
    std::vector<AutoplayStep> steps;
    std::string error;
    EXPECT_FALSE(longshot::ReadAutoplayScript(dir.string(), steps, error));
    EXPECT_NE(error.find(":0: expected a readable script, got a folder"), std::string::npos)
        << error;
    // The folder exists but this file doesn't, which must be told apart from the case above.
    EXPECT_FALSE(longshot::ReadAutoplayScript((dir / "none").string(), steps, error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;

    const fs::path file = dir / "two.autoplay";
    std::ofstream(file) << "# two steps\n{\"frames\": 1}\n\n{\"expect_scene\": \"Boot\"}\n"
                        << "{\"frames\": \"many\"}\n";
    EXPECT_FALSE(longshot::ReadAutoplayScript(file.string(), steps, error));
    EXPECT_NE(error.find("two.autoplay:5: expected \"frames\": a whole number"), std::string::npos)
        << error;
    fs::remove_all(dir);
}

}  // namespace
