#pragma once
// Lower case for the ASCII letters of names, extensions and keys (content names are ASCII;
// other bytes are left as they are, whatever the locale).
#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

inline std::string AsciiLower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace engine
