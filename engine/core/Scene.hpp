#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its root objects in order. The engine also keeps two special scenes: the one
// that survives loads (DontDestroyOnLoad) and the prefab store, whose objects never run.
class Scene {
  public:
    enum class Kind { Normal, Persistent, PrefabStore };

    std::string name;
    int buildIndex = -1;
    Kind kind = Kind::Normal;

    const std::vector<GameObject*>& roots() const { return roots_; }
    bool runs() const { return kind != Kind::PrefabStore; }

  private:
    friend class Engine;
    friend class Transform;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
