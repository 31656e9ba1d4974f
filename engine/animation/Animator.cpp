/*
 * Runs a controller's state machine for each enabled animator and turns its states into a blended
 * pose. Ready builds the runtime state lazily from the controller, and BindClips matches state
 * names to clips before anything is sampled. Advance then moves time, finishes or starts
 * cross-fades, samples and applies the pose, and sends clip events, in that order. Play, CrossFade
 * and the parameter setters change the same state between frames; a state index of -1 means
 * nothing is playing in that slot.
 */
#include "engine/animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.hpp"
#include "engine/animation/ClipEvents.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

LONGSHOT_COMPONENT(Animator, Behaviour)

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("clips", &Animator::clips)
        .field("speed", &Animator::speed)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .method("SetTrigger", &Animator::SetTriggerByName);
}

LiveList<Animator>& Animator::Live() {
    static LiveList<Animator> list;
    return list;
}

Animator::~Animator() {
    // Unregisters here too, so the live list cannot keep a pointer to a destroyed animator.
    Live().Remove(this);
}

void Animator::OnEnable() {
    Live().Add(this);
    // The first enable skips the reset, so parameters set before it survive; only a later enable
    // starts over.
    if (wasEnabled_ && !keepStateOnDisable && ready_) Reset();
    wasEnabled_ = true;
}

void Animator::OnDisable() {
    Live().Remove(this);
}

// ---- runtime state ----

bool Animator::Ready() const {
    if (!controller) return false;
    // Compares pointers, so assigning another controller rebuilds everything on the next use. The
    // old state clips must go before Reset, because Enter measures its start time through
    // StateLength, which would otherwise read clips of the previous controller. The shared pointer
    // also keeps the controller in use alive after the public field changes.
    if (ready_ != controller) {
        ready_ = controller;
        reported_.clear();
        bound_ = false;
        stateClips_.clear();
        Reset();
    }
    return true;
}

void Animator::Reset() const {
    const AnimatorController& c = *ready_;
    params_.assign(c.parameters.size(), Param{});
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        const AnimatorParameter& p = c.parameters[i];
        switch (p.type) {
            case AnimatorParameterType::Float:
                params_[i].number = p.defaultValue.number;
                break;
            case AnimatorParameterType::Int:
                // Ints live in the same float slot as floats, so a default of 2.6 is stored as 3.
                params_[i].number = std::round(p.defaultValue.number);
                break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                params_[i].flag = p.defaultValue.number != 0.f;
                break;
        }
    }
    next_ = Playing{};
    fadeTime_ = fadeDuration_ = 0.f;
    // Without states the machine sits at -1, which the time, event and sampling steps skip.
    Enter(c.states.empty() ? -1 : c.defaultIndex, 0.f);
}

void Animator::Enter(int state, float normalizedTime) const {
    current_ = Playing{};
    current_.state = state;
    if (state < 0) return;
    // Converts a fraction into seconds: 0.5 in a two-second clip starts at 1 s. The previous
    // position is set to the same point, so the part skipped over does not count as played when
    // exit times are tested.
    current_.time = normalizedTime * StateLength(state);
    current_.prevNormalized = normalizedTime;
}

void Animator::Rebind() {
    // Only marks the binding as stale; the next Advance, Play or started transition does the work.
    bound_ = false;
}

void Animator::BindClips() {
    bound_ = true;
    // The blender and the table are rebuilt together, since each entry holds an index that came
    // from the blender's earlier bindings.
    blender_.Clear();
    stateClips_.assign(ready_->states.size(), StateClip{});
    const Animation* player = GetComponent<Animation>();
    for (size_t i = 0; i < ready_->states.size(); ++i) {
        const std::string& name = ready_->states[i].clip;
        if (name.empty()) continue;
        AnimationClipPtr found;
        // The animator's own list wins over an Animation on the same object, and null entries are
        // skipped.
        for (const auto& c : clips)
            if (c && c->name == name) {
                found = c;
                break;
            }
        if (!found && player) found = player->GetClip(name);
        if (!found) {
            LogWarning("animator of '{}': state '{}' plays clip '{}', which it does not have",
                       gameObject().name, ready_->states[i].name, name);
            // The entry keeps a null clip, so the state still runs as a one-second state but adds
            // nothing to the pose.
            continue;
        }
        stateClips_[i].clip = found;
        stateClips_[i].bound = blender_.Bind(transform(), found);
    }
}

float Animator::StateLength(int state) const {
    if (state < 0) return 1.f;
    if (static_cast<size_t>(state) < stateClips_.size() && stateClips_[state].clip) {
        const AnimationClip& c = *stateClips_[state].clip;
        // A clip without a positive length is measured by its last key. The result is always above
        // 0, so Normalized can divide by it.
        const float len = c.length > 0.f ? c.length : c.lastKeyTime();
        if (len > 0.f) return len;
    }
    return 1.f;  // an empty state keeps time like a one-second clip
}

bool Animator::StateLoops(int state) const {
    // States that are not bound yet, or have no clip, count as non-looping.
    if (state < 0 || static_cast<size_t>(state) >= stateClips_.size() || !stateClips_[state].clip)
        return false;
    const WrapMode w = stateClips_[state].clip->wrapMode;
    return w == WrapMode::Loop || w == WrapMode::PingPong;
}

float Animator::Normalized(const Playing& p) const {
    // Left unwrapped: 5 s into a two-second clip gives 2.5, which lets Holds tell one loop from
    // the next.
    return p.state < 0 ? 0.f : p.time / StateLength(p.state);
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (p.state < 0 || !ready_) return info;
    const AnimatorStateDef& def = ready_->states[static_cast<size_t>(p.state)];
    info.name = def.name;
    info.normalizedTime = Normalized(p);
    info.length = StateLength(p.state);
    info.speed = def.speed;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    if (!Ready()) return {};
    return InfoOf(current_);
}

AnimatorStateInfo Animator::GetNextStateInfo() const {
    if (!Ready()) return {};
    return InfoOf(next_);
}

bool Animator::IsInTransition() const {
    return Ready() && next_.state >= 0;
}

bool Animator::HasState(std::string_view stateName) const {
    return Ready() && ready_->FindState(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Ready()) return;
    const int s = ready_->FindState(stateName);
    if (s < 0) {
        LogWarning("animator of '{}' has no state '{}'", gameObject().name, stateName);
        return;
    }
    // Binding has to come before Enter, which needs the real clip length: 0.5 of a four-second
    // clip is 2 s, but an unbound state would count as one second long and start at 0.5 s.
    if (!bound_) BindClips();
    next_ = Playing{};
    fadeTime_ = fadeDuration_ = 0.f;
    Enter(s, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration) {
    if (!Ready()) return;
    const int s = ready_->FindState(stateName);
    if (s < 0) {
        LogWarning("animator of '{}' has no state '{}'", gameObject().name, stateName);
        return;
    }
    // A temporary transition without conditions, so no trigger is consumed. During a running fade
    // it replaces the target and restarts the fade from the current state.
    AnimatorTransition t;
    t.toIndex = s;
    t.duration = duration;
    StartTransition(t);
}

// ---- parameters ----

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type) const {
    if (!Ready()) return nullptr;
    const int i = ready_->FindParameter(name);
    if (i >= 0 && ready_->parameters[static_cast<size_t>(i)].type == type)
        return &params_[static_cast<size_t>(i)];
    // Remembered by name alone, so a wrong name logs once rather than every frame, until a
    // different controller clears the list.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        LogWarning("animator of '{}' has no {} parameter '{}'", gameObject().name,
                   EnumNames<AnimatorParameterType>::names()[static_cast<size_t>(type)], name);
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->flag = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool)) p->flag = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Bool);
    return p && p->flag;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float)) p->number = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Float);
    return p ? p->number : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int))
        p->number = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Int);
    return p ? static_cast<int>(p->number) : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    return Ready() && ready_->FindParameter(name) >= 0;
}

// ---- transitions ----

bool Animator::Holds(const AnimatorTransition& t) const {
    // Applies to AnyState transitions only; a transition that names its own state as both ends is
    // not stopped here.
    if (t.fromIndex < 0 && !t.canTransitionToSelf && t.toIndex == current_.state) return false;
    if (t.hasExitTime) {
        // These two bound the stretch played in the last step. With exitTime 0.9 in a looping
        // state, going from 1.85 to 1.95 passes because floor(1.05) = 1 exceeds floor(0.95) = 0;
        // going on from 1.95 to 2.05 fails because both floors are 1.
        const float now = Normalized(current_);
        const float before = current_.prevNormalized;
        if (now < t.exitTime) return false;
        // A looping state offers its exit point once per loop: at k + exitTime for k = 0, 1, ...
        if (StateLoops(current_.state) && t.exitTime < 1.f &&
            std::floor(now - t.exitTime) <= std::floor(before - t.exitTime))
            return false;
    }
    // All conditions must pass, so an empty list holds as soon as the exit time allows, or at once
    // without one.
    for (const AnimatorCondition& c : t.conditions) {
        const Param& p = params_[static_cast<size_t>(c.parameterIndex)];
        const bool isInt = ready_->parameters[static_cast<size_t>(c.parameterIndex)].type ==
                           AnimatorParameterType::Int;
        // Rounded the way int defaults are, so a threshold of 1.6 on an Int parameter compares as
        // 2.
        const float threshold = isInt ? std::round(c.threshold) : c.threshold;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.flag;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.flag;
                break;
            case AnimatorConditionMode::Greater:
                ok = p.number > threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = p.number < threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = p.number == threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.number != threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::StartTransition(const AnimatorTransition& t) {
    // Consumes only the triggers this transition tests; others stay set until their own transition
    // fires or they are reset.
    for (const AnimatorCondition& c : t.conditions)
        if (ready_->parameters[static_cast<size_t>(c.parameterIndex)].type ==
            AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(c.parameterIndex)].flag = false;
    if (!bound_) BindClips();
    // With no duration, or no state to fade from, the target becomes current at once.
    if (t.duration <= 0.f || current_.state < 0) {
        next_ = Playing{};
        fadeTime_ = fadeDuration_ = 0.f;
        Enter(t.toIndex, 0.f);
        return;
    }
    next_ = Playing{};
    next_.state = t.toIndex;
    fadeTime_ = 0.f;
    fadeDuration_ = t.duration;
}

void Animator::AdvancePlaying(Playing& p, float dt) {
    if (p.state < 0) return;
    // Must be taken before time moves, since Holds compares it with the new position to detect a
    // crossed exit point.
    p.prevNormalized = Normalized(p);
    const float before = p.time;
    p.time += dt * ready_->states[static_cast<size_t>(p.state)].speed;
    const StateClip& sc = stateClips_[static_cast<size_t>(p.state)];
    // Events are collected from the unwrapped time span just played, with length and wrap mode
    // passed along to place them within loops.
    if (sc.clip && !sc.clip->events.empty())
        CollectClipEvents(*sc.clip, before, p.time, StateLength(p.state), sc.clip->wrapMode,
                          events_);
}

void Animator::Advance(float deltaTime) {
    if (!Ready()) return;
    // The steps below index stateClips_ without a range check, so the table must be sized to the
    // states first.
    if (!bound_) BindClips();
    const float dt = deltaTime * speed;
    AdvancePlaying(current_, dt);
    if (next_.state >= 0) {
        AdvancePlaying(next_, dt);
        // The fade runs on time scaled by the animator's speed but not by a state's: at speed 2, a
        // 0.2 s fade takes 0.1 s of game time.
        fadeTime_ += dt;
        if (fadeTime_ >= fadeDuration_) {
            // The incoming state keeps the time it gathered during the fade, so its clip continues
            // without a jump.
            current_ = next_;
            next_ = Playing{};
            fadeTime_ = fadeDuration_ = 0.f;
        }
    }
    // Checked after the fade may have ended, so a new transition can fire in the same frame.
    if (next_.state < 0) {
        const AnimatorTransition* fire = nullptr;
        // Pass 0 tries AnyState transitions and pass 1 those leaving the current state, so
        // AnyState wins wherever it stands in the list.
        for (int pass = 0; pass < 2 && !fire; ++pass)
            for (const AnimatorTransition& t : ready_->transitions) {
                const bool any = t.fromIndex < 0;
                if ((pass == 0) != any) continue;
                if (!any && t.fromIndex != current_.state) continue;
                if (Holds(t)) {
                    fire = &t;
                    break;
                }
            }
        // A fade started here has run for 0 s, so this frame still shows the old state at full
        // weight.
        if (fire) StartTransition(*fire);
    }
    // The pose: the current state, blended toward the next during a cross-fade.
    const float blend = next_.state >= 0 && fadeDuration_ > 0.f
                            ? std::clamp(fadeTime_ / fadeDuration_, 0.f, 1.f)
                            : 0.f;
    auto sample = [&](const Playing& p, float weight) {
        if (p.state < 0) return;
        const StateClip& sc = stateClips_[static_cast<size_t>(p.state)];
        if (!sc.clip) return;
        const float len = StateLength(p.state);
        // A state's clip either repeats (Loop, PingPong) or holds its end pose.
        const WrapMode wrap =
            sc.clip->wrapMode == WrapMode::Once ? WrapMode::ClampForever : sc.clip->wrapMode;
        // Wrapping affects only the sampled time; p.time itself keeps growing for loop counting
        // and events.
        blender_.Sample(sc.bound, WrapClipTime(p.time, len, wrap), weight);
    };
    // The weights add up to 1: 0.05 s into a 0.2 s fade gives 0.75 to the current state and 0.25
    // to the next.
    sample(current_, 1.f - blend);
    sample(next_, blend);
    blender_.Apply();
    // Sent last, so a handler that calls Play changes the state for the next Advance, not the pose
    // just applied.
    SendClipEvents(gameObject(), events_);
}

}  // namespace engine
