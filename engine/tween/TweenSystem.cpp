/*
 * Stores the tweens and advances them once per frame. Add appends a record, and Step walks the
 * list: it drops orphans, counts down delays, captures the start pose through Begin, then writes
 * the eased value through Apply. Cancelling, replacing and finishing all just set the dead flag,
 * and records are erased only at the end of Step. This keeps references and indices valid while
 * callbacks add or cancel tweens in the middle of a step.
 */
#include "engine/tween/TweenSystem.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

TweenSystem::TweenSystem() {
    order = kOrder;
    current_ = this;
}

TweenSystem::~TweenSystem() {
    // A system built later may have taken over as current, so only clear the pointer if it is
    // still this one.
    if (current_ == this) current_ = nullptr;
}

// LookAt counts as Rotate because both write the rotation. Value never matches, not even another
// Value.
bool TweenSystem::SameChannel(Kind a, Kind b) {
    auto channel = [](Kind k) { return k == Kind::LookAt ? Kind::Rotate : k; };
    return a != Kind::Value && channel(a) == channel(b);
}

TweenSystem::Data& TweenSystem::Add(Data data) {
    if (Transform* t = data.target.get())
        for (Data& d : tweens_)
            if (!d.dead && SameChannel(d.kind, data.kind) && d.target.get() == t) d.dead = true;
    // Ids start at 1 and only grow, which leaves 0 free to mean no tween.
    data.id = nextId_++;
    tweens_.push_back(std::move(data));
    return tweens_.back();
}

TweenSystem::Data* TweenSystem::Find(uint64_t id) {
    // Searches from the back because handle setters usually run right after Add, when their tween
    // is the newest.
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it)
        if (it->id == id) return it->dead ? nullptr : &*it;
    return nullptr;
}

void TweenSystem::CancelTarget(const Transform& t) {
    for (Data& d : tweens_)
        if (d.target.get() == &t) d.dead = true;
}

// When called from a callback, this also stops the tweens that Step has not reached yet in the
// current pass, since it tests the flag for each one.
void TweenSystem::CancelAll() {
    for (Data& d : tweens_) d.dead = true;
}

bool TweenSystem::IsTweening(const Transform& t) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Data& d) { return !d.dead && d.target.get() == &t; });
}

int TweenSystem::Count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const Data& d) {
        // A destroyed target or owner is noticed here at once, although the record stays until the
        // next Step.
        const bool orphaned = (!d.target.unset() && !d.target) || (d.hasOwner && !d.owner);
        return !d.dead && !orphaned;
    }));
}

// Runs once, after the delay. Step has already dropped tweens whose transform is gone, so the
// pointer is valid for the kinds that use it.
void TweenSystem::Begin(Data& d) {
    Transform* t = d.target.get();
    d.started = true;
    switch (d.kind) {
        case Kind::Move:
            d.fromPosition = d.local ? t->localPosition() : t->position();
            break;
        case Kind::Rotate:
            d.fromRotation = d.local ? t->localRotation() : t->rotation();
            break;
        case Kind::LookAt:
            d.fromRotation = t->rotation();
            break;
        case Kind::Value:
            break;
    }
}

void TweenSystem::Apply(Data& d, float e) {
    Transform* t = d.target.get();
    switch (d.kind) {
        case Kind::Move: {
            // e may pass 1 with overshooting eases: from 2 to 10 at e = 1.1 gives 10.8.
            const Vector3 p = d.fromPosition + (d.toPosition - d.fromPosition) * e;
            d.local ? t->SetLocalPosition(p) : t->SetPosition(p);
            break;
        }
        case Kind::Rotate: {
            // glm::slerp takes the short way and extrapolates for overshooting eases.
            const Quaternion q = e >= 1.f
                                     ? d.toRotation
                                     : glm::normalize(glm::slerp(d.fromRotation, d.toRotation, e));
            d.local ? t->SetLocalRotation(q) : t->SetRotation(q);
            break;
        }
        case Kind::LookAt: {
            // The goal is worked out anew each step, because a Move may be shifting the same
            // transform meanwhile.
            const Vector3 dir = d.lookPoint - t->position();
            // A point on top of the transform gives no direction, so the rotation is left alone
            // for this step.
            if (glm::length(dir) < 1e-6f) return;
            const Quaternion goal = Quat::LookRotation(dir);
            t->SetRotation(e >= 1.f ? goal : glm::normalize(glm::slerp(d.fromRotation, goal, e)));
            break;
        }
        case Kind::Value:
            if (d.setter) d.setter(d.fromValue + (d.toValue - d.fromValue) * e);
            break;
    }
}

void TweenSystem::OnAfterUpdate() {
    Step(Time::deltaTime, Time::unscaledDeltaTime);
}

void TweenSystem::Step(float deltaTime, float unscaledDeltaTime) {
    // A callback that calls Step again returns here; a nested pass would erase records the outer
    // loop still refers to.
    if (stepping_) return;
    stepping_ = true;
    // Tweens started by callbacks during this step wait for the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Data& d = tweens_[i];
        if (d.dead) continue;
        if ((!d.target.unset() && !d.target) || (d.hasOwner && !d.owner)) {
            d.dead = true;  // its transform or owner is gone
            continue;
        }
        float dt = d.unscaled ? unscaledDeltaTime : deltaTime;
        if (!d.started) {
            if (d.delay > 0.f) {
                // Example: a delay of 0.05 with steps of 0.02 goes to 0.03, 0.01, then -0.01, so
                // the tween begins with 0.01 already elapsed.
                d.delay -= dt;
                if (d.delay > 0.f) continue;
                dt = -d.delay;  // what is left of this frame after the delay
                d.delay = 0.f;
            }
            Begin(d);
        }
        d.elapsed += dt;
        const double duration = d.duration;
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame. A duration of zero or less finishes on its first step and never reaches the
        // division below.
        const bool done = duration <= 0.0 || d.elapsed >= duration * (1.0 - 1e-6);
        const float progress = done ? 1.f : static_cast<float>(d.elapsed / duration);
        Apply(d, done ? 1.f : ApplyEase(d.ease, progress));
        if (!done || d.dead) continue;  // the setter may have cancelled it
        // Marked dead before the callback, so inside it the handle is already inactive and a new
        // tween on the same transform starts cleanly.
        d.dead = true;
        if (d.onComplete) {
            auto fn = std::move(d.onComplete);
            fn();
        }
    }
    std::erase_if(tweens_, [](const Data& d) { return d.dead; });
    stepping_ = false;
}

void InstallTween(Engine& engine) {
    if (!engine.GetSystem<TweenSystem>()) engine.AddSystem<TweenSystem>();
}

}  // namespace engine
