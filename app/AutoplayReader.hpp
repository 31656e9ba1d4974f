#pragma once
// Reading an autoplay script: each line becomes one checked step, or one line of error. The
// reader looks only at the text (names of scenes, statics and components are checked when the
// step runs), so it can be tried on any input alone.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace longshot {

struct AutoplayStep {
    int line = 0;
    nlohmann::json entry;  // the line's object, checked against its kind's form
    std::string kind;      // the key that names the step ("frames", "expect_field", ...)
};

enum class LineKind { Step, Skip, Bad };

// Reads one line of a script. Blank lines and lines starting with '#' are skipped. For a bad
// line `why` gets "expected ..., got ..." with at most a short excerpt of the line.
LineKind ReadAutoplayLine(std::string_view text, AutoplayStep& step, std::string& why);

// Reads a whole script file; on failure `error` is the one line to print
// ("autoplay: FILE:LINE: expected ..., got ...").
bool ReadAutoplayScript(const std::string& file, std::vector<AutoplayStep>& steps,
                        std::string& error);

// A short, printable excerpt of outside text for a message.
std::string Excerpt(std::string_view text, size_t max = 120);

// Whether a step runs frames (everything before the first one is applied before the first
// frame; set_static and set_pref lines among them even before the start scene loads).
bool RunsFrames(const std::string& kind);
bool IsExpectation(const std::string& kind);

// The longest a frame count may be, so counts and their sums stay well inside an int.
inline constexpr int64_t kMaxFrames = 100'000'000;

}  // namespace longshot
