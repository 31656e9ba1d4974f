#pragma once
// Where content lives and how a JSON document of objects becomes game objects.
//
// An object in a scene or prefab file:
//   {"name": "Deer", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "DamageManager", "enabled": true, "health": 100}],
//    "children": [ ...objects... ]}
// An object may be built on a prefab: {"prefab": "Deer", "name": "Deer 2", "transform": {...}}.
// The prefab's object is taken and the keys given here override it: plain keys replace, the
// transform merges key by key, components merge by type (the n-th of a type with the n-th),
// children merge by name; a component or child with "remove": true is dropped. A prefab file
// itself may start from another prefab with "base": "Animal" (a prefab variant).
// References: an object path inside the same file ("Deer/Head/Brain Prefeb"), a prefab
// ({"prefab": "Bullet"}), or null.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/ReadContext.hpp"

namespace engine {

class Content {
  public:
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    // The bundled content folder: $LONGSHOT_CONTENT, next to the executable, or the source tree.
    static std::filesystem::path FindDefaultRoot(const char* argv0);

    // Reads and parses a JSON file under the root; throws ContentError with the file name.
    static nlohmann::json ReadJson(const std::filesystem::path& relative);

    // A prefab's object description with its bases and nested prefab objects merged in.
    // Thread-safe (the asynchronous scene loader calls it from its worker).
    static nlohmann::json PrefabJson(const std::string& name);
    // Expands every {"prefab": ...} object in a list of objects. `file` is for messages.
    static void ExpandObjects(nlohmann::json& objects, const std::string& file);

    // The prefab's root object (built once, kept in the prefab store; it never runs).
    static GameObject* Prefab(const std::string& name);
    static void ClearPrefabCache();  // tests
};

// Builds objects from expanded object descriptions. They are created detached (not running);
// references are resolved once all exist. On any error nothing is left behind.
class ObjectBuilder {
  public:
    ObjectBuilder(std::string file, const std::filesystem::path& root)
        : ctx_(std::move(file), root) {}
    // Builds every object of the array; returns the roots (detached).
    std::vector<GameObject*> Build(const nlohmann::json& objects);
    ReadContext& context() { return ctx_; }
    // While building prefab `name`, references to that prefab point at the root being built.
    void SetSelfPrefab(std::string name) { selfPrefab_ = std::move(name); }

  private:
    GameObject* BuildObject(const nlohmann::json& entry, Transform* parent);
    void ReadComponent(GameObject& go, const nlohmann::json& entry);
    void ResolveReferences(const std::vector<GameObject*>& roots);
    ReadContext ctx_;
    std::string selfPrefab_;
    std::vector<GameObject*> roots_;
};

// nlohmann's message without its "[json.exception.kind.N] " prefix, for a ContentError line.
std::string JsonMessage(const nlohmann::json::exception& e);

// Merges an override object description into a base one (the rules above).
void MergeObjectJson(nlohmann::json& base, const nlohmann::json& over);

}  // namespace engine
