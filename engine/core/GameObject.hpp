#pragma once
// A scene object: name, tag, layer (0-31), active flag, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ChangeStamp.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

// A game object's layer number, read and written like an int. Writing a new number counts as a
// change physics queries must see (ChangeStamp).
class LayerNumber {
  public:
    LayerNumber(int value = 0) : value_(value) {}  // NOLINT: implicit like the int it stands for
    LayerNumber(const LayerNumber&) = default;
    LayerNumber& operator=(int value) {
        if (value != value_) {
            value_ = value;
            ChangeStamp::NextLayer();
        }
        return *this;
    }
    // One object's layer given to another is a change like any other.
    LayerNumber& operator=(const LayerNumber& other) { return *this = other.value_; }
    operator int() const { return value_; }  // NOLINT

  private:
    int value_;
};

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    LayerNumber layer = 0;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const;

    // Components. Creation runs Awake (and OnEnable) at once when the object is active.
    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeOf<T>()));
    }
    Component* AddComponent(const TypeInfo& type);
    template <typename T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Messages to registered methods by name; nothing happens where no component has it.
    void SendMessage(std::string_view method, const Value& arg = {}) const;
    void SendMessageUpwards(std::string_view method, const Value& arg = {}) const;
    void BroadcastMessage(std::string_view method, const Value& arg = {}) const;

    // Finding (across loaded scenes, not prefabs). Find takes a name or a path "A/B/C" and
    // returns active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class Engine;
    friend class Transform;
    void UpdateActiveInHierarchy(bool parentActive);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    Scene* scene_ = nullptr;                              // roots only; children ask their root
    size_t engineIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
};

// ---- templates ----

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    // Depth first, in child order.
    std::function<void(const GameObject&)> visit = [&](const GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy_) return;
        for (const auto& c : go.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : go.transform_->children()) visit(child->gameObject());
    };
    visit(*this);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace engine
