#pragma once
// A texture: one RGBA8 image, or a cube map of six faces (+X, -X, +Y, -Y, +Z, -Z). A cube face
// may be missing (sky boxes often have no bottom); the backend fills it from the others.
#include "engine/render/GpuResource.hpp"
#include "engine/render/Image.hpp"

#include <array>
#include <memory>
#include <string>

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Linear };

class Texture : public GpuResource {
  public:
    enum Face { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

    std::string name;
    Image image;  // the 2D picture (unused for a cube map)
    bool cube = false;
    std::array<Image, 6> faces;  // cube faces; an empty image is a missing face
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;

    int width() const;
    int height() const;

    static std::shared_ptr<Texture> FromImage(Image image, std::string name = {});
    static std::shared_ptr<Texture> Solid(glm::vec4 color, int size = 1);
    // A two-colour checkerboard, handy for tests and placeholder surfaces.
    static std::shared_ptr<Texture> Checker(glm::vec4 a, glm::vec4 b, int size = 64, int cells = 8);
    static std::shared_ptr<Texture> Cube(std::array<Image, 6> faces, std::string name = {});
    // Loads an image file; null with a message in error on failure.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
