/*
 * Builds textures from images, plain colours, checkerboards, cube faces or files, and reports
 * their size. The 2D factories all end in FromImage, while Cube sets the flag that makes the size
 * come from the faces.
 */
#include "engine/render/Texture.hpp"

namespace engine {

int Texture::width() const {
    if (!cube) return image.width;
    // Faces may be missing, so the first one with pixels gives the size; with none it is 0.
    for (const Image& f : faces)
        if (!f.empty()) return f.width;
    return 0;
}

int Texture::height() const {
    if (!cube) return image.height;
    for (const Image& f : faces)
        if (!f.empty()) return f.height;
    return 0;
}

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
    auto t = std::make_shared<Texture>();
    t->image = std::move(image);
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(glm::vec4 color, int size) {
    return FromImage(Image(size, size, ToBytes(color)), "solid");
}

std::shared_ptr<Texture> Texture::Checker(glm::vec4 a, glm::vec4 b, int size, int cells) {
    Image img(size, size);
    // Size 64 with 8 cells gives 8-pixel squares, so pixel (8, 0) takes b. Both max calls keep the
    // divisors at 1 or more, even for zero cells or more cells than pixels.
    int cell = std::max(1, size / std::max(cells, 1));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.set(x, y, ToBytes(((x / cell + y / cell) % 2) ? b : a));
    return FromImage(std::move(img), "checker");
}

std::shared_ptr<Texture> Texture::Cube(std::array<Image, 6> faces, std::string name) {
    auto t = std::make_shared<Texture>();
    t->cube = true;
    t->faces = std::move(faces);
    // Repeating would blend a face's edge with its opposite edge and show seams.
    t->wrap = TextureWrap::Clamp;
    t->name = std::move(name);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    Image img = Image::Load(path, error);
    if (img.empty()) return nullptr;
    return FromImage(std::move(img), path);
}

}  // namespace engine
