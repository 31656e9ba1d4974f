#pragma once
// Finding objects for scripts by their path of names from a root of the active scene or of the
// scene that survives loads ("Canvas/Shop/Buy"); inactive objects are found too. A name without
// '/' that names no root finds the first object of that name anywhere in those scenes.
#include <string_view>

namespace engine {
class GameObject;
}

namespace longshot {

engine::GameObject* FindByPath(std::string_view path);

}  // namespace longshot
