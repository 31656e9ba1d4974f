/*
 * Decodes PNG and JPEG bytes into an RGBA Image with a private build of stb_image whose
 * allocations go through the three Budget functions. They share a per-thread count of the bytes
 * held, and a request beyond the budget gets null, which makes the decoder give up. DecodePicture
 * checks type, length and dimensions before it starts the decoder on the pixels.
 */
#include "engine/model/PictureDecoder.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {
namespace {

// Bytes the decoder holds now, for the picture being decoded on this thread.
thread_local size_t t_held = 0;

// Each block keeps its size in front of it, so a reallocation knows what it gives back.
constexpr size_t kHeader = alignof(std::max_align_t);

// Only the requested size counts, not the header. With 90 MB held, a request for 10 MB fails since
// 6 MB are left. Subtracting from the limit, rather than adding to `size`, cannot overflow, and
// the header's width keeps the returned pointer aligned for ordinary types.
void* BudgetMalloc(size_t size) {
    if (size > kPictureMemory - t_held) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    t_held += size;
    return block + kHeader;
}

void BudgetFree(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    t_held -= size;
    std::free(block);
}

// Only the growth is charged: going from 40 to 80 MB needs 40 MB free in the budget. On failure
// the old block and the count stay as they were, as with standard realloc.
void* BudgetRealloc(void* p, size_t size) {
    if (!p) return BudgetMalloc(size);
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > kPictureMemory - t_held) return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    t_held = t_held - old + size;
    return grown + kHeader;
}

}  // namespace
}  // namespace engine

// A private copy of the decoder, built with the budget above; the shared library's copy (used
// for the game's own picture files) is left as it is.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// All three must be replaced together, because BudgetFree and BudgetRealloc read the size that
// BudgetMalloc put in front of the block.
#define STBI_MALLOC(size) engine::BudgetMalloc(size)
#define STBI_REALLOC(p, size) engine::BudgetRealloc(p, size)
#define STBI_FREE(p) engine::BudgetFree(p)
// stb_image refuses larger sides itself, so a maxSide above this has no effect.
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

bool DecodePicture(const unsigned char* bytes, size_t size, int maxSide, Image& out,
                   std::string& why) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const bool png = size >= 8 && std::memcmp(bytes, kPng, 8) == 0;
    const bool jpeg = size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
    if (!png && !jpeg) {
        why = "not a PNG or JPEG picture";
        return false;
    }
    if (size > size_t(INT32_MAX)) {
        why = "larger than 2 GB";
        return false;
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &n)) {
        why = std::string("its header cannot be read (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        why = "it is " + std::to_string(w) + "x" + std::to_string(h) + ", beyond " +
              std::to_string(maxSide) + " pixels a side";
        return false;
    }
    // Each picture starts with the whole budget.
    t_held = 0;
    // The last argument asks for four channels whatever the file has; n receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
    if (!pixels) {
        const std::string reason = stbi_failure_reason();
        why = reason == "outofmem" ? "decoding it would take more than " +
                                         std::to_string(kPictureMemory >> 20) + " MB"
                                   : "it cannot be decoded (" + reason + ")";
        return false;
    }
    out = Image();
    out.width = w;
    out.height = h;
    // Copied out because the pixels belong to the decoder's allocator and must go back through
    // stbi_image_free.
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine
