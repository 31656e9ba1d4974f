#pragma once
// A model's picture is checked before the decoder sees it: only PNG and JPEG (what glTF
// allows), no larger than maxSide pixels a side, and for PNG a compressed stream that really
// inflates to no more than its header's size (the decoder would otherwise grow its buffer for
// as long as a crafted stream goes on).
#include <cstddef>
#include <string>

namespace engine {

// Empty when the bytes may be decoded; otherwise why not, for the log.
std::string PictureProblem(const unsigned char* bytes, size_t size, int maxSide);

}  // namespace engine
