#pragma once
// An RGBA8 picture in memory, rows from the top. Used for textures and for frame read-back.
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h, glm::u8vec4 fill = glm::u8vec4(0));

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 c);
    // Average colour of a rectangle (clamped to the picture), as 0..1 floats.
    glm::vec4 Average(int x0, int y0, int x1, int y1) const;

    // Loads PNG/JPEG/TGA/BMP through stb_image. Empty image and a message in error on failure.
    static Image Load(const std::string& path, std::string* error = nullptr);
};

// 0..1 float colour to 8-bit and back.
glm::u8vec4 ToBytes(const glm::vec4& c);
glm::vec4 FromBytes(const glm::u8vec4& c);

}  // namespace engine
