#pragma once
// The UI's typeface: DejaVu Sans (regular, bold, oblique) baked into Dear ImGui's atlas at
// several pixel sizes, so text drawn at any size is scaled down from a nearby larger bake and
// stays crisp. Needs no GL: the same metrics serve layout with or without a window.
#include <imgui/imgui.h>

#include <string>
#include <vector>

namespace engine::gl {

inline constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu/";

struct UiFonts {
    struct Style {
        std::vector<float> sizes;    // ascending
        std::vector<ImFont*> fonts;  // one per size
    };
    Style regular, bold, italic;

    // The smallest bake of the style at least `pixels` tall (the largest if none is). Bold or
    // italic fall back to regular when not baked.
    ImFont* Pick(float pixels, bool isBold = false, bool isItalic = false) const;
    ImFont* ForSize(float pixels) const { return Pick(pixels); }
    // Width of text drawn at `pixels` with the bake Pick gives.
    float Measure(const char* begin, const char* end, float pixels, bool isBold = false,
                  bool isItalic = false) const;
};

// Adds the bakes to the atlas (the current context's when null) and builds it; the first
// regular bake becomes the atlas default. When a font file is missing ImGui's built-in font is
// used instead and error says so.
UiFonts LoadUiFonts(ImFontAtlas* atlas = nullptr,
                    std::vector<float> sizes = {14, 20, 28, 40, 56, 72},
                    std::vector<float> styledSizes = {16, 28, 48},
                    const std::string& directory = kDefaultFontDir, std::string* error = nullptr);

}  // namespace engine::gl
