#pragma once
// Components are attached to game objects; the engine calls their callbacks (all optional):
// Awake when created (or when their object first becomes active), OnEnable/OnDisable, Start
// before their first Update, FixedUpdate, Update, LateUpdate, OnTriggerEnter, OnGUI, OnDestroy.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/TypeInfo.hpp"
#include "engine/core/Value.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}
    // The window gained or lost the input focus; the app went to or came back from the
    // background. Sent to live, enabled components of running scenes (see Application).
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // True for a component that carries its object along by itself, frame after frame (a bone's
    // follower): what sits under it is no fixed level geometry.
    virtual bool movesItsObject() const { return false; }

    // Behaviours can be switched off; plain components are always on.
    virtual bool enabled() const { return true; }
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Calls a registered method by name on every component of this object.
    void SendMessage(std::string_view method, const Value& arg = {}) const;

  private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend class ComponentLists;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // counted as enabled and active: OnEnable has run, OnDisable not yet
    bool destroying_ = false;
    int32_t listSlot_[kCallbackCount] = {-1, -1, -1, -1};
    int32_t startSlot_ = -1;
};

class Behaviour : public Component {
  public:
    bool enabled() const override { return enabled_; }
    void SetEnabled(bool on);

    Coroutine StartCoroutine(Routine routine);
    // Starts a registered routine by name, with an optional argument.
    Coroutine StartCoroutine(std::string_view name, const Value& arg = {});
    void StopCoroutine(Coroutine c);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Delayed calls in scaled time ("calls X after t seconds").
    void Invoke(std::string_view method, float delay);
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method = {}) const;

  private:
    friend class Engine;
    bool enabled_ = true;
};

}  // namespace engine
