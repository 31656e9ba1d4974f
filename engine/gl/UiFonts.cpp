#include "engine/gl/UiFonts.hpp"

#include <algorithm>
#include <filesystem>

namespace engine::gl {

ImFont* UiFonts::ForSize(float pixels) const {
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] >= pixels) return fonts[i];
    return fonts.empty() ? nullptr : fonts.back();
}

UiFonts LoadUiFonts(ImFontAtlas* atlas, std::vector<float> sizes, const std::string& path,
                    std::string* error) {
    if (!atlas) atlas = ImGui::GetIO().Fonts;
    std::sort(sizes.begin(), sizes.end());
    UiFonts out;
    bool haveFile = std::filesystem::exists(path);
    if (!haveFile && error) *error = "font " + path + " not found; using the built-in font";
    for (float size : sizes) {
        ImFont* font = nullptr;
        if (haveFile) {
            ImFontConfig config;
            config.OversampleH = 2;
            config.OversampleV = 1;
            config.PixelSnapH = false;
            // Latin with the extras texts use (degree sign, dashes, quotes).
            static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
            font = atlas->AddFontFromFileTTF(path.c_str(), size, &config, ranges);
        }
        if (!font) {
            ImFontConfig config;
            config.SizePixels = size;
            font = atlas->AddFontDefault(&config);
        }
        out.sizes.push_back(size);
        out.fonts.push_back(font);
    }
    atlas->Build();
    return out;
}

}  // namespace engine::gl
