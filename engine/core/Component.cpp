/*
 * Links components to the object that owns them and to the running engine. Questions about name,
 * tag and activity go to the owner, while enabling, routines and delayed calls go to the engine
 * and its scheduler. Calls by name first look the method up in the type's registered methods, and
 * log a warning and return when it does not fit.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// The callback lists hold raw pointers, so a component must leave them before its memory goes.
// Current() is used because Get() throws when no engine runs.
Component::~Component() {
    if (Engine* e = Engine::Current()) {
        e->lists().RemoveEverywhere(*this);
    }
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->tag == t;
}
bool Component::isActiveAndEnabled() const {
    return owner_->activeInHierarchy() && enabled();
}
void Component::SendMessage(std::string_view method, const Value& arg) const {
    owner_->SendMessage(method, arg);
}

void Behaviour::SetEnabled(bool on) {
    if (on == enabled_) return;
    // With an engine and an owner, the engine sets the flag and runs the callbacks that follow
    // from it; otherwise there is nothing to notify.
    if (Engine* e = Engine::Current(); e && owner_)
        e->SetBehaviourEnabled(*this, on);
    else
        enabled_ = on;
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    // Only the object's state counts: a disabled behaviour on an active object may still start
    // routines.
    if (!owner_->activeInHierarchy()) {
        LogWarning("routine not started: object '{}' is inactive", owner_->name);
        return {};
    }
    return Engine::Get().scheduler().Start(this, std::move(routine));
}

Coroutine Behaviour::StartCoroutine(std::string_view name, const Value& arg) {
    const MethodInfo* m = type().FindMethod(name);
    if (!m || !m->isRoutine()) {
        LogWarning("{} has no routine named '{}'", type().name, name);
        return {};
    }
    if (!owner_->activeInHierarchy()) {
        LogWarning("routine '{}' not started: object '{}' is inactive", name, owner_->name);
        return {};
    }
    Value converted;
    if (!ConvertValue(arg, m->arg, converted)) {
        LogWarning("routine {}.{} cannot take {}", type().name, name, DescribeValue(arg));
        return {};
    }
    // The name goes along so that StopCoroutine can later find the routine by it.
    return Engine::Get().scheduler().Start(this, m->startRoutine(*this, converted),
                                           std::string(name));
}

void Behaviour::StopCoroutine(Coroutine c) {
    Engine::Get().scheduler().Stop(c);
}
void Behaviour::StopCoroutine(std::string_view name) {
    Engine::Get().scheduler().Stop(this, name);
}
void Behaviour::StopAllCoroutines() {
    Engine::Get().scheduler().StopAll(this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    const MethodInfo* m = type().FindMethod(method);
    if (!m) {
        LogWarning("{} has no method named '{}' to call later", type().name, method);
        return;
    }
    // The behaviour may be gone when the call falls due, so the call holds a Ref and does nothing
    // if that is empty.
    Ref<Behaviour> self(this);
    Engine::Get().scheduler().Invoke(
        this, std::string(method),
        [self, m] {
            if (Behaviour* b = self.get()) {
                // A routine goes through StartCoroutine, which checks the object's activity at the
                // due time, not now.
                if (m->isRoutine())
                    b->StartCoroutine(m->name);
                else
                    m->invoke(*b, Value{});
            }
        },
        delay);
}

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    Engine::Get().scheduler().Invoke(this, {}, std::move(fn), delay);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    const MethodInfo* m = type().FindMethod(method);
    // Unlike Invoke, this accepts plain methods only, not routines.
    if (!m || m->isRoutine()) {
        LogWarning("{} has no method named '{}' to repeat", type().name, method);
        return;
    }
    Ref<Behaviour> self(this);
    Engine::Get().scheduler().Invoke(
        this, std::string(method),
        [self, m] {
            if (Behaviour* b = self.get()) m->invoke(*b, Value{});
        },
        delay, rate);
}

void Behaviour::CancelInvoke() {
    Engine::Get().scheduler().CancelInvoke(this);
}
void Behaviour::CancelInvoke(std::string_view method) {
    Engine::Get().scheduler().CancelInvoke(this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return Engine::Get().scheduler().IsInvoking(this, method);
}

}  // namespace engine
