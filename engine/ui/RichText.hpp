#pragma once
// Rich text: <b>, <i>, <size=N> and <color=#rrggbb>, <color=#rrggbbaa> or <color=red>, nested,
// each closed by its own end tag. A tag that is not one of these, or an end tag without its
// start, is shown as written. A tag left open lasts to the end of the text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::ui {

// A stretch of text with one look. Runs never hold a line break: a run after one starts a new
// line (newLine), and an empty run carries a blank line.
struct TextRun {
    std::string text;
    float fontSize = 14.f;
    Color color;
    bool bold = false;
    bool italic = false;
    bool newLine = false;
    bool operator==(const TextRun&) const = default;
};

struct TextStyle {
    float fontSize = 14.f;
    Color color;
    bool bold = false;
    bool italic = false;
};

// With rich = false the tags are plain text (only line breaks split runs).
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool rich = true);
// The text as shown: tags removed.
std::string StripRichText(std::string_view text);
// "#rrggbb", "#rrggbbaa", "#rgb" or a colour name; false when it is none of these.
bool ParseColorText(std::string_view s, Color& out);

}  // namespace engine::ui
