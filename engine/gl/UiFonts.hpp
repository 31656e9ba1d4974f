#pragma once
// The UI's typeface: DejaVu Sans baked into Dear ImGui's atlas at several pixel sizes, so text
// drawn at any size the UI asks for is scaled down from a nearby larger bake and stays crisp.
// Needs no GL: headless runs lay text out with the same metrics.
#include <imgui/imgui.h>

#include <string>
#include <vector>

namespace engine::gl {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct UiFonts {
    std::vector<float> sizes;    // ascending
    std::vector<ImFont*> fonts;  // one per size; fonts[0] is also the atlas default
    // The smallest bake at least `pixels` tall (the largest if none is).
    ImFont* ForSize(float pixels) const;
};

// Adds the bakes to the atlas (the current context's when null) and builds it. When the font
// file is missing ImGui's own small font is used and error says so.
UiFonts LoadUiFonts(ImFontAtlas* atlas = nullptr,
                    std::vector<float> sizes = {14, 20, 28, 40, 56, 80},
                    const std::string& path = kDefaultFontPath, std::string* error = nullptr);

}  // namespace engine::gl
