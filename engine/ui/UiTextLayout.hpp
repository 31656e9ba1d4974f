#pragma once
// Lays a text item of the draw list out in its rectangle: lines (breaks, and wrapping at spaces
// when the item wraps), each line aligned by the item's anchor, the block aligned vertically,
// best fit, and lines that do not fit dropped when the item truncates. The drawer passes its
// font's measure, so the layout matches the glyphs it draws; the result is runs with boxes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiDrawList.hpp"

namespace engine::ui {

// Width in pixels of text at a pixel size.
using MeasureText = std::function<float(std::string_view text, float fontSize, bool bold)>;

struct PlacedRun {
    std::string text;
    Rect box;  // pixels, origin bottom left; the glyphs' top-left corner is (box.x, box.yMax())
    float fontSize = 14.f;
    Color color;
    bool bold = false;
    bool italic = false;
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    float scale = 1.f;  // best fit's factor on every size (1 without best fit)
    Vector2 size{0.f};  // of the laid-out block
    int lines = 0;
};

TextLayout LayoutText(const UiDrawItem& text, const MeasureText& measure);
// A stand-in measure without a font (headless runs, tests): half the size per character.
float ApproximateTextWidth(std::string_view text, float fontSize, bool bold);

}  // namespace engine::ui
