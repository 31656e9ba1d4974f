#pragma once
// A model's pictures decoded with a memory budget: only PNG and JPEG (what glTF allows), no
// larger than maxSide pixels a side, and the decoder may hold at most kPictureMemory at once.
// The stock decoder trusts a PNG's compressed stream and grows its buffer for as long as the
// stream goes on: a crafted 3 KB model asked for 436 MB.
#include <cstddef>
#include <string>

#include "engine/render/Image.hpp"

namespace engine {

inline constexpr size_t kPictureMemory = size_t(96) << 20;

// True with the picture in `out`; false with why in `why`, for the log.
bool DecodePicture(const unsigned char* bytes, size_t size, int maxSide, Image& out,
                   std::string& why);

}  // namespace engine
