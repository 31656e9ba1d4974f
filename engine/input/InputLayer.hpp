#pragma once
// Named state that is not a device: what tests and the autoplay driver inject, and what on-screen
// controls (the touch rig) emulate. Input merges each layer with the devices: a button or key
// is held when any source holds it; an axis reads the value of largest magnitude.
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.hpp"

namespace engine {

struct InputLayer {
    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> buttons;
    std::bitset<kKeyCodeCount> keys;
    // Pointers held by on-screen controls: their motion then stops turning the view through
    // "Mouse X"/"Mouse Y" (dragging the stick moves, it does not look).
    bool mouseLookSuppressed = false;
    std::vector<int> claimedTouches;  // finger ids

    void SetAxis(std::string_view name, float value) {
        auto it = axes.find(name);
        if (it == axes.end())
            axes.emplace(std::string(name), value);
        else
            it->second = value;
    }
    void ClearAxis(std::string_view name) {
        auto it = axes.find(name);
        if (it != axes.end()) axes.erase(it);
    }
    void SetButton(std::string_view name, bool held) {
        auto it = buttons.find(name);
        if (held && it == buttons.end()) buttons.emplace(name);
        if (!held && it != buttons.end()) buttons.erase(it);
    }
    bool HasButton(std::string_view name) const { return buttons.find(name) != buttons.end(); }
    void SetKey(KeyCode key, bool held) { keys.set(static_cast<size_t>(key), held); }
    void Clear() {
        axes.clear();
        buttons.clear();
        keys.reset();
        mouseLookSuppressed = false;
        claimedTouches.clear();
    }
    bool Claims(int fingerId) const {
        for (int id : claimedTouches)
            if (id == fingerId) return true;
        return false;
    }
};

}  // namespace engine
