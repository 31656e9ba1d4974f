#pragma once
// Layer names and masks: bit i of a mask stands for layer i.
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kEverything = -1;
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static int GetMask(std::initializer_list<std::string_view> names);
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1);
    }
};

}  // namespace engine
