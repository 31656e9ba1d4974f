#pragma once
// The scenes a player or a script can start by name: those of the build list first, in build
// order, then any other scene file of the content folder.
#include <string>
#include <vector>

namespace longshot {

std::vector<std::string> KnownScenes();
bool IsKnownScene(const std::string& name);
// "A, B, C" for messages.
std::string JoinNames(const std::vector<std::string>& names);

}  // namespace longshot
