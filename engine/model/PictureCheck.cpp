/*
 * Sorts a picture by its leading bytes and returns a reason to refuse it, or an empty string. A
 * PNG has its chunks walked, its size taken from the header and its image data inflated into a
 * scratch buffer of bounded size, while a JPEG only has its header read by stb_image.
 */
#include "engine/model/PictureCheck.hpp"

#include <stb/stb_image.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// Wide parameters keep a 32-bit PNG side such as 4294967295 positive, so it is refused as too
// large instead of turning negative.
std::string SizeProblem(long long w, long long h, int maxSide) {
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return "it is " + std::to_string(w) + "x" + std::to_string(h) + ", beyond " +
               std::to_string(maxSide) + " pixels a side";
    return {};
}

std::string PngProblem(const unsigned char* bytes, size_t size, int maxSide) {
    size_t at = 8;
    std::vector<unsigned char> compressed;
    size_t inflated = 0;  // the most the image data may inflate to
    bool header = false;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence 12 bytes
    // besides the data.
    while (at + 12 <= size) {
        const size_t length = BigEndian32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = bytes + at + 8;
        // The loop condition keeps this subtraction from wrapping, and after the check the step to
        // the next chunk cannot pass `size`.
        if (length > size - at - 12) return "a PNG chunk runs past the end";
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length < 13 || header) return "a bad PNG header";
            header = true;
            const std::uint32_t w = BigEndian32(data), h = BigEndian32(data + 4);
            const int depth = data[8], colour = data[9], interlaced = data[12];
            if (std::string problem = SizeProblem(w, h, maxSide); !problem.empty()) return problem;
            const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
            if (depth < 1 || depth > 16) return "a bad PNG bit depth";
            // Rounds bits up to whole bytes, and each row gains a filter byte. For 2x2 RGB at
            // depth 8, row is (48 + 7) / 8 = 6 and inflated is 2 * 7 = 14.
            const size_t row = (size_t(w) * size_t(channels) * size_t(depth) + 7) / 8;
            inflated = size_t(h) * (row + 1);
            // Interlaced passes each start their rows afresh: a little more than the image.
            if (interlaced) inflated = inflated * 2 + 7 * (size_t(h) + 8);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The image data is a single zlib stream that may be split over several chunks, so the
            // parts are joined before inflating.
            compressed.insert(compressed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + length;
    }
    if (!header) return "a PNG without its header";
    if (compressed.empty()) return "a PNG without image data";
    // Inflating into a buffer of exactly that size fails on a stream that would go beyond it.
    std::vector<char> out(inflated + 1);
    // The size tests must come first, because stb_image takes its lengths as int.
    if (compressed.size() > size_t(INT32_MAX) || out.size() > size_t(INT32_MAX) ||
        stbi_zlib_decode_buffer(out.data(), int(out.size()),
                                reinterpret_cast<const char*>(compressed.data()),
                                int(compressed.size())) < 0)
        return "its PNG data is broken or inflates past its size";
    return {};
}

}  // namespace

std::string PictureProblem(const unsigned char* bytes, size_t size, int maxSide) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) return PngProblem(bytes, size, maxSide);
    if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
        int w = 0, h = 0, n = 0;
        if (size > size_t(INT32_MAX) || !stbi_info_from_memory(bytes, int(size), &w, &h, &n))
            return "a JPEG whose header cannot be read";
        return SizeProblem(w, h, maxSide);
    }
    return "not a PNG or JPEG picture";
}

}  // namespace engine
