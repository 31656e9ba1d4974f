#pragma once
// How deep a JSON text nests, found in one pass over the bytes before any parser sees them:
// readers refuse far deeper input than content ever holds, since parsing, merging and building
// each recurse once per level.
#include <string_view>

namespace engine {

// Content never nests more than a dozen levels.
inline constexpr int kMaxJsonDepth = 128;

// True when the [ and { outside strings nest deeper than `limit`.
bool JsonNestsDeeperThan(std::string_view text, int limit = kMaxJsonDepth);

}  // namespace engine
