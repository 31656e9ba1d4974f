/*
 * Stores, samples and loads RGBA8 pictures, and converts colours between bytes and floats. Pixel
 * access is bounds-checked, so reads outside give transparent black and writes there are dropped.
 */
#include "engine/render/Image.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

Image::Image(int w, int h, glm::u8vec4 fill) : width(w), height(h) {
    // Widened to size_t before multiplying, so large pictures do not overflow int; a negative side
    // gives no pixels.
    rgba.resize(std::size_t(std::max(w, 0)) * std::max(h, 0) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], &fill, 4);
}

glm::u8vec4 Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

glm::vec4 Image::Average(int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, width), x1 = std::clamp(x1, 0, width);
    // The end edges are exclusive; a rectangle wholly outside becomes empty and averages to zero.
    y0 = std::clamp(y0, 0, height), y1 = std::clamp(y1, 0, height);
    glm::dvec4 sum(0.0);
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count) sum += glm::dvec4(at(x, y));
    if (count == 0) return glm::vec4(0.0f);
    return glm::vec4(sum / (255.0 * count));
}

Image Image::Load(const std::string& path, std::string* error) {
    Image image;
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand every file to RGBA, whatever channel count it reports, so
    // the copy below can rely on four bytes per pixel.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("cannot read image ") + path + ": " + stbi_failure_reason();
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return image;
}

glm::u8vec4 ToBytes(const glm::vec4& c) {
    // Adding 0.5 rounds where the cast would truncate: 0.5 becomes 128, not 127. Clamping first
    // keeps 1.0 at 255.
    glm::vec4 s = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::u8vec4(s);
}

glm::vec4 FromBytes(const glm::u8vec4& c) {
    return glm::vec4(c) / 255.0f;
}

}  // namespace engine
