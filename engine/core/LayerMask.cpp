/*
 * Keeps one shared table of 32 layer names, five of them filled at the start, and turns names into
 * numbers or masks and numbers back into names.
 */
#include "engine/core/LayerMask.hpp"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}
}  // namespace

// Unnamed slots are skipped, and when two layers share a name the lower number wins.
int LayerMask::NameToLayer(std::string_view name) {
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

void LayerMask::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

// Unknown names add no bit and repeats change nothing: with the starting names, "Water" and "UI"
// give 16 | 32 = 48.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

}  // namespace engine
