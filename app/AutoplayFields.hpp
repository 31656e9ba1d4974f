#pragma once
// Reaching components, their fields and what those fields hold, by the names a script uses:
// {"component": "Timer", "field": "time"}, {"component": "Camera", "field": "fieldOfView",
// "path": "Player/Head/FPSCamera"}, "kills[12]" for one entry of an array.
#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Component;
class GameObject;
class Object;
struct TypeInfo;
}  // namespace engine

namespace longshot {

// The component a script names: the first live one of the type, or the one on the object at
// "path". Null with the reason in `error`.
engine::Component* FindScriptComponent(const nlohmann::json& entry, std::string& error);
// Live components of a type (on objects active in a running scene, enabled); under an object
// when one is given.
int CountLiveComponents(const engine::TypeInfo& type, engine::GameObject* under);

// A field's value as JSON (numbers, bools, strings, arrays, colours as [r, g, b, a] in 0..1,
// references as the name of what they hold or null). Null with `error` when it cannot be read.
std::optional<nlohmann::json> ReadScriptField(engine::Component& c, const std::string& field,
                                              std::string& error);
// Writes a field from JSON the way content would give it; "" or the reason.
std::string WriteScriptField(engine::Component& c, const std::string& field,
                             const nlohmann::json& value);
// The object a reference field holds (an array field needs an index); null with `error`.
engine::GameObject* FieldObject(engine::Component& c, const std::string& field, std::string& error);

// Colours for scripts: [R, G, B, A] in 0..255.
nlohmann::json ColorBytes(float r, float g, float b, float a);

}  // namespace longshot
