/*
 * Saves an in-memory RGBA frame as a PNG through stb_image_write. An image with no pixels is
 * refused before the disk is touched, and both failures return false with a reason if the caller
 * passed a string for it.
 */
#include "engine/gl/Screenshot.hpp"

#include <stb/stb_image_write.h>

namespace engine::gl {

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        if (error) *error = "no frame to write (nothing was drawn)";
        return false;
    }
    // Four channels of one byte each, with rows packed back to back: a 640 pixel wide image has a
    // stride of 2560 bytes.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine::gl
