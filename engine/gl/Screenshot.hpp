#pragma once
// Writing frames to disk.
#include "engine/render/Image.hpp"

#include <string>

namespace engine::gl {

// Writes an RGBA image (rows from the top) as PNG. False with the reason in error.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace engine::gl
