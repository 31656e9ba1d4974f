/*
 * Bakes each typeface style at several sizes into one ImGui atlas, and later picks the bake that
 * suits a requested size. LoadUiFonts fills the styles and builds the atlas; Pick chooses a font
 * for drawing, and Measure goes through Pick so widths come from the same bake.
 */
#include "engine/gl/UiFonts.hpp"

#include <algorithm>
#include <filesystem>

namespace engine::gl {
namespace {

ImFont* PickIn(const UiFonts::Style& style, float pixels) {
    // Relies on ascending sizes: with bakes 14, 20 and 28, a request for 24 gives 28, and one for
    // 40 gives the last, 28.
    for (std::size_t i = 0; i < style.sizes.size(); ++i)
        if (style.sizes[i] >= pixels) return style.fonts[i];
    return style.fonts.empty() ? nullptr : style.fonts.back();
}

void Bake(ImFontAtlas* atlas, UiFonts::Style& style, std::vector<float> sizes,
          const std::string& file, std::string* error) {
    // PickIn takes the first size that is large enough, so the order matters.
    std::sort(sizes.begin(), sizes.end());
    bool haveFile = std::filesystem::exists(file);
    if (!haveFile && error && error->empty())
        *error = "font " + file + " not found; using the built-in font";
    // Latin with the extras texts use (degree sign, dashes, quotes, the ellipsis).
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
    for (float size : sizes) {
        ImFont* font = nullptr;
        ImFontConfig config;
        // Small sizes gain most from horizontal oversampling; large ones are fine without.
        config.OversampleH = size < 30 ? 2 : 1;
        config.OversampleV = 1;
        // The atlas keeps the pointer to ranges and reads it when it is built, after this function
        // has returned; hence the static array.
        if (haveFile) font = atlas->AddFontFromFileTTF(file.c_str(), size, &config, ranges);
        // Covers a missing file and a failed load, so sizes and fonts stay paired.
        if (!font) {
            config.SizePixels = size;
            font = atlas->AddFontDefault(&config);
        }
        style.sizes.push_back(size);
        style.fonts.push_back(font);
    }
}

}  // namespace

ImFont* UiFonts::Pick(float pixels, bool isBold, bool isItalic) const {
    // Bold wins when both are asked for.
    if (isBold && !bold.fonts.empty()) return PickIn(bold, pixels);
    if (isItalic && !italic.fonts.empty()) return PickIn(italic, pixels);
    return PickIn(regular, pixels);
}

float UiFonts::Measure(const char* begin, const char* end, float pixels, bool isBold,
                       bool isItalic) const {
    ImFont* font = Pick(pixels, isBold, isItalic);
    if (!font) return 0.0f;
    // No wrapping, and a width limit too large to matter.
    return font->CalcTextSizeA(pixels, 1e9f, 0.0f, begin, end).x;
}

UiFonts LoadUiFonts(ImFontAtlas* atlas, std::vector<float> sizes, std::vector<float> styledSizes,
                    const std::string& directory, std::string* error) {
    if (!atlas) atlas = ImGui::GetIO().Fonts;
    UiFonts out;
    // File names are appended directly, so directory must end in a slash.
    Bake(atlas, out.regular, std::move(sizes), directory + "DejaVuSans.ttf", error);
    if (!styledSizes.empty()) {
        Bake(atlas, out.bold, styledSizes, directory + "DejaVuSans-Bold.ttf", error);
        Bake(atlas, out.italic, styledSizes, directory + "DejaVuSans-Oblique.ttf", error);
    }
    atlas->Build();
    return out;
}

}  // namespace engine::gl
