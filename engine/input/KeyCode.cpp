/*
 * Turns key codes into their names and names back into codes. The name table is expanded from the
 * same list as the enum, so a code's number is also its index there. Lookups compare normalised
 * spellings and try digits first, then the enum's names, then the aliases.
 */
#include "engine/input/KeyCode.hpp"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define LONGSHOT_KEYCODE_NAME(n) #n,
    LONGSHOT_KEYCODES(LONGSHOT_KEYCODE_NAME)
#undef LONGSHOT_KEYCODE_NAME
};

// Lower case without spaces, underscores or hyphens: "Left Shift" and "left_shift" match
// "LeftShift".
std::string Normalise(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == ' ' || c == '_' || c == '-') continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

struct Alias {
    std::string_view name;
    KeyCode key;
};
// Names here must already be in normalised form, because the lookup normalises the caller's text
// but not these.
constexpr Alias kAliases[] = {
    {"enter", KeyCode::Return},
    {"esc", KeyCode::Escape},
    {"shift", KeyCode::LeftShift},
    {"ctrl", KeyCode::LeftControl},
    {"control", KeyCode::LeftControl},
    {"leftctrl", KeyCode::LeftControl},
    {"rightctrl", KeyCode::RightControl},
    {"alt", KeyCode::LeftAlt},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
};

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const std::string n = Normalise(name);
    if (n.empty()) return std::nullopt;
    // "7" gives Alpha0 + 7 = Alpha7, which relies on the ten Alpha codes being contiguous.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    // Starts at 1, so "None" is an unknown name and not a key.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (Normalise(kNames[i]) == n) return static_cast<KeyCode>(i);
    for (const Alias& a : kAliases)
        if (a.name == n) return a.key;
    return std::nullopt;
}

}  // namespace engine
