/*
 * Front end of the tweens: each starter fills a Data record and hands it to the current
 * TweenSystem, which owns it from then on. The returned handle keeps only an id and looks the
 * record up again on every call, so it may outlive its tween. Start values are not read here; the
 * system takes them when the tween really begins.
 */
#include "engine/tween/Tween.hpp"

#include "engine/core/Transform.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {

namespace {

using Kind = TweenSystem::Kind;

// Without a system the handle has id 0, which Live rejects, so chained setters do nothing.
TweenHandle Start(TweenSystem::Data d) {
    TweenSystem* sys = TweenSystem::Current();
    if (!sys) return {};
    return TweenHandle(sys->Add(std::move(d)).id);
}

TweenSystem::Data Make(Kind kind, Transform* t, float duration, Ease ease) {
    TweenSystem::Data d;
    d.kind = kind;
    d.target = t;
    d.duration = duration;
    d.ease = ease;
    return d;
}

// Use the pointer at once and don't keep it: the record is erased at the end of the step in which
// it is found dead.
TweenSystem::Data* Live(uint64_t id) {
    TweenSystem* sys = TweenSystem::Current();
    return sys && id ? sys->Find(id) : nullptr;
}

}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Once the tween has started the delay is no longer consulted, so a late change is dropped.
    if (auto* d = Live(id_); d && !d->started) d->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto* d = Live(id_)) d->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* d = Live(id_)) d->onComplete = std::move(fn);
    return *this;
}

// hasOwner is kept beside the reference so that an owner that has since been destroyed can be told
// from one that was never set.
TweenHandle& TweenHandle::SetOwner(Object& owner) {
    if (auto* d = Live(id_)) {
        d->owner = &owner;
        d->hasOwner = true;
    }
    return *this;
}

void TweenHandle::Cancel() {
    // Only marks the record; Step erases it later. That lets a setter cancel its own tween while
    // Step still holds a reference to it.
    if (auto* d = Live(id_)) d->dead = true;
}

bool TweenHandle::active() const {
    return Live(id_) != nullptr;
}

TweenHandle Tween::Move(Transform& t, Vector3 target, float duration, Ease ease, bool local) {
    auto d = Make(Kind::Move, &t, duration, ease);
    d.toPosition = target;
    d.local = local;
    return Start(std::move(d));
}

TweenHandle Tween::Rotate(Transform& t, Vector3 targetEuler, float duration, Ease ease,
                          bool local) {
    return Rotate(t, Quat::Euler(targetEuler), duration, ease, local);
}

TweenHandle Tween::Rotate(Transform& t, Quaternion target, float duration, Ease ease, bool local) {
    auto d = Make(Kind::Rotate, &t, duration, ease);
    // Normalized up front because the last step writes this rotation as it is.
    d.toRotation = glm::normalize(target);
    d.local = local;
    return Start(std::move(d));
}

TweenHandle Tween::LookAt(Transform& t, Vector3 point, float duration, Ease ease) {
    auto d = Make(Kind::LookAt, &t, duration, ease);
    d.lookPoint = point;
    return Start(std::move(d));
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter,
                         Ease ease) {
    // With no transform there is no channel to replace, so any number of value tweens can run side
    // by side.
    auto d = Make(Kind::Value, nullptr, duration, ease);
    d.fromValue = from;
    d.toValue = to;
    d.setter = std::move(setter);
    return Start(std::move(d));
}

void Tween::Cancel(Transform& t) {
    if (TweenSystem* sys = TweenSystem::Current()) sys->CancelTarget(t);
}

void Tween::CancelAll() {
    if (TweenSystem* sys = TweenSystem::Current()) sys->CancelAll();
}

bool Tween::IsTweening(const Transform& t) {
    TweenSystem* sys = TweenSystem::Current();
    return sys && sys->IsTweening(t);
}

int Tween::Count() {
    TweenSystem* sys = TweenSystem::Current();
    return sys ? sys->Count() : 0;
}

}  // namespace engine
