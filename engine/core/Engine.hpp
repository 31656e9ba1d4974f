#pragma once
// The engine: owns scenes and their objects, runs the frame in a fixed order and keeps time.
//   1. input (systems)   2. time   3. Start   4. fixed steps: FixedUpdate, physics, triggers
//   5. Update, delayed calls, routines, systems (tweens, animation)   6. LateUpdate
//   7. render (systems, OnGUI)   8. end-of-frame routines, destruction queue, scene switch
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ComponentLists.hpp"
#include "engine/core/EngineSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Scheduler.hpp"

namespace engine {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (one at a time).
    static Engine& Get();
    static Engine* Current() { return current_; }

    // ---- objects ----
    // A new object at the root of the active scene (or under `parent`).
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // A new object outside every scene: it does not run until Attach puts it in one.
    GameObject* CreateDetached(std::string name);
    // Puts a detached root into a scene (as its last root) and wakes it if active.
    void Attach(GameObject* root, Scene& scene);
    // Puts several detached roots into a scene at once: every object is findable before the
    // first Awake runs, as when a scene loads.
    void AttachRoots(const std::vector<GameObject*>& roots, Scene& scene);
    // Clones `original` (a prefab or a live object) with its children; references inside the
    // cloned tree point into the clone. The copy's root gets the given world pose.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Removes an object (with its children) or a component at the end of the frame, after
    // `delay` seconds of scaled time.
    void Destroy(Object* object, float delay = 0.f);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& objects() const { return objects_; }

    // ---- scenes ----
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& prefabStore() { return *prefabs_; }
    // A new empty scene; it becomes the active one. The previous active scene stays loaded
    // until UnloadScene.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    void SetActiveScene(Scene& s) { active_ = &s; }
    // Destroys every object of the scene at once and forgets it.
    void UnloadScene(Scene& scene);
    // Tells the systems that a scene load has put its objects in and woken them.
    void SceneLoaded(Scene& scene);
    std::vector<Scene*> loadedScenes() const;
    // Runs fn once in step 8 of the current frame (scene switches).
    void AtEndOfFrame(std::function<void()> fn);

    // ---- frame ----
    // One frame with the real clock, or with a chosen real delta (manual clock).
    void Frame();
    void Frame(double realDelta);
    void RunFrames(int count, double realDelta);
    Scheduler& scheduler() { return scheduler_; }
    ComponentLists& lists() { return lists_; }

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto sys = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *sys;
        AddSystem(std::move(sys));
        return ref;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // ---- internal, used by GameObject/Behaviour ----
    void OnComponentAdded(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c, bool objectDeactivated);
    void SetBehaviourEnabled(Behaviour& b, bool on);
    // Calls OnGUI of every live component (step 7, between the world and the UI).
    void RunOnGUI();

  private:
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void ReleaseObject(GameObject* go);
    void RunStarts();
    void RunFixedSteps();
    template <typename Fn>
    void ForSystems(Fn fn);
    void ProcessDestroyQueue();
    GameObject* CloneTree(const GameObject& original, CloneMap& map);
    GameObject* Clone(const GameObject& original);
    void Place(GameObject* copy, Transform* parent, const Vector3* position,
               const Quaternion* rotation);

    static inline Engine* current_ = nullptr;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* prefabs_ = nullptr;
    std::vector<GameObject*> objects_;  // every object the engine owns, for Find
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    ComponentLists lists_;
    Scheduler scheduler_;
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::function<void()>> endOfFrame_;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point startTime_{};
    bool firstRealFrame_ = true;
};

// The usual free functions of game code.
inline GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, position, rotation, parent);
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, parent);
}
inline void Destroy(Object* object, float delay = 0.f) {
    Engine::Get().Destroy(object, delay);
}
inline void DontDestroyOnLoad(GameObject* object) {
    Engine::Get().DontDestroyOnLoad(object);
}

template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (GameObject* go : Engine::Get().objects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (!go->scene() || !go->scene()->runs()) continue;
        if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* go : Engine::Get().objects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (!go->scene() || !go->scene()->runs()) continue;
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
