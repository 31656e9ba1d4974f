/*
 * Builds game objects, keeps their active state in step with the tree, and finds or messages them
 * by name. An object owns its components, while the tree is held by the transforms, so scene
 * lookup, activation and messages walk those. Changes of active state and newly added components
 * are passed on to the current Engine when there is one. The static finds search the engine's
 * object list and skip objects whose scene is absent or not running.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    // Set up by hand rather than through AddComponent, so the engine is not told of it here; it
    // must go in first to be components_[0].
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->type_ = &TypeOf<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().scene_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes, and the object becomes active once the
    // parent does. A root has no parent, so its scene must be running instead.
    bool parentActive;
    if (Transform* p = transform_->parent())
        parentActive = p->gameObject().activeInHierarchy_;
    else
        parentActive = scene_ && scene_->runs();
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !destroying_;
    if (now != activeInHierarchy_) {
        // Set before the callbacks, so they already read the new state.
        activeInHierarchy_ = now;
        if (Engine* e = Engine::Current()) {
            // Index loops: callbacks may add components.
            for (size_t i = 0; i < components_.size(); ++i) {
                // The nested call has gone through the components and children with the newer
                // state; carrying on here would apply the old one over it.
                if (activeInHierarchy_ != now) return;  // a callback flipped us again
                Component& c = *components_[i];
                if (now)
                    e->Activate(c);
                else
                    e->Deactivate(c, true);
            }
        }
    }
    // Runs even when this object's own state stayed the same, and passes the member rather than
    // `now`, since a callback may have changed it.
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().UpdateActiveInHierarchy(activeInHierarchy_);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        LogError("cannot add component '{}' to '{}': the type cannot be created", type.name, name);
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    // Owner and type must be in place before the engine hears of the component, because code it
    // runs may ask for them.
    c->owner_ = this;
    c->type_ = &type;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (Engine* e = Engine::Current()) e->OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->type_->IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

namespace {
void CallMethod(const GameObject& go, std::string_view method, const Value& arg) {
    // Copy the list: a message may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go.components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c) continue;
        const MethodInfo* m = c->type().FindMethod(method);
        if (!m) continue;
        Value converted;
        // A failed conversion skips this component alone; the remaining targets still get the
        // message.
        if (!ConvertValue(arg, m->arg, converted)) {
            LogWarning("{}.{} cannot take {}", c->type().name, method, DescribeValue(arg));
            continue;
        }
        if (m->isRoutine()) {
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->StartCoroutine(method, converted);
        } else {
            m->invoke(*c, converted);
        }
    }
}
}  // namespace

void GameObject::SendMessage(std::string_view method, const Value& arg) const {
    CallMethod(*this, method, arg);
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& arg) const {
    // The whole chain is noted before the first call, so a handler that moves objects in the tree
    // does not change who is told.
    std::vector<Ref<GameObject>> chain;
    for (const Transform* t = transform_; t; t = t->parent()) chain.emplace_back(&t->gameObject());
    for (auto& ref : chain)
        if (GameObject* go = ref.get()) CallMethod(*go, method, arg);
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg) const {
    CallMethod(*this, method, arg);
    // Listed after this object's own handlers have run, so children they add are included.
    std::vector<Ref<GameObject>> kids;
    for (Transform* c : transform_->children()) kids.emplace_back(&c->gameObject());
    for (auto& ref : kids)
        if (GameObject* go = ref.get()) go->BroadcastMessage(method, arg);
}

namespace {
bool Runs(const GameObject* go) {
    Scene* s = go->scene();
    return s && s->runs();
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Get();
    if (nameOrPath.find('/') == std::string_view::npos) {
        for (GameObject* go : e.objects())
            if (go->activeInHierarchy_ && go->name == nameOrPath && Runs(go)) return go;
        return nullptr;
    }
    // "/A/B/C" splits into first "A", which must be a root, and rest "B/C"; without the leading
    // slash, A may sit at any depth.
    bool fromRoot = nameOrPath.front() == '/';
    if (fromRoot) nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (GameObject* go : e.objects()) {
        // The active flag is tested on the object found at the end of the path. When several
        // objects are named `first`, the next is tried if this one does not lead to an active
        // match.
        if (go->name != first || !Runs(go)) continue;
        if (fromRoot && go->transform_->parent()) continue;
        if (Transform* t = go->transform_->Find(rest))
            if (t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* go : Engine::Get().objects())
        if (go->activeInHierarchy_ && go->tag == t && Runs(go)) return go;
    return nullptr;
}

// Keeps the order of the engine's list, so the first entry is what FindWithTag returns; empty when
// nothing matches.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::Get().objects())
        if (go->activeInHierarchy_ && go->tag == t && Runs(go)) out.push_back(go);
    return out;
}

}  // namespace engine
