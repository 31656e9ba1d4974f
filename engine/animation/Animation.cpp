/*
 * Turns the clips assigned to an object into playing states and, frame by frame, into a blended
 * pose. The `clip` and `clips` fields are the source: SyncStates rebuilds the states from them,
 * and the methods that look up or walk states run it first. Playing, fading and stopping only edit
 * fields of those states. Advance then moves time and weights, collects events, hands the enabled
 * states to the blender, stops ended clips and sends the events, in that order.
 */
#include "engine/animation/Animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/ClipEvents.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"

#include <limits>

namespace engine {

LONGSHOT_COMPONENT(Animation, Behaviour)

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("cullingType", &Animation::cullingType)
        .method("Play", &Animation::PlayDefault)
        .method("PlayClip", &Animation::PlayClip)
        .method("CrossFade", &Animation::CrossFadeClip)
        .method("Stop", &Animation::StopAll);
}

LiveList<Animation>& Animation::Live() {
    // Built on the first call, so the list exists whenever a player first registers, whatever the
    // order of static initialisation.
    static LiveList<Animation> list;
    return list;
}

// ---- AnimationState ----

float AnimationState::length() const {
    // A length of 0 or less counts as unset; a clip without keys then still gives 0, which callers
    // must be ready for.
    return clip_->length > 0.f ? clip_->length : clip_->lastKeyTime();
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.f ? time / len : 0.f;
}

// ---- Animation ----

Animation::Animation() = default;

Animation::~Animation() {
    // The list is given a plain pointer, so a destroyed player must not stay in it.
    Live().Remove(this);
}

void Animation::OnEnable() {
    Live().Add(this);
}

void Animation::OnDisable() {
    Live().Remove(this);
}

void Animation::Start() {
    SyncStates();
    if (playAutomatically && syncedDefault_) Play();
}

// Const because plain queries call it too, hence the mutable members. Clips are compared by
// pointer, so the usual call ends at the first test. A clip that stays keeps its AnimationState
// object, with its time, weight and fade; the state of a dropped clip is destroyed, and pointers
// to it from GetState must not be used afterwards.
void Animation::SyncStates() const {
    AnimationClipPtr def = clip ? clip : (clips.empty() ? nullptr : clips.front());
    if (clips == synced_ && def == syncedDefault_) return;
    std::vector<std::unique_ptr<AnimationState>> next;
    auto take = [&](const AnimationClipPtr& c) {
        if (!c) return;
        for (const auto& s : next)
            if (s->name_ == c->name) return;  // the first clip of a name wins
        // States already moved into `next` leave null pointers behind, which the `s &&` test
        // skips.
        for (auto& s : states_)
            if (s && s->clip_ == c) {
                next.push_back(std::move(s));
                return;
            }
        auto s = std::make_unique<AnimationState>();
        s->name_ = c->name;
        s->clip_ = c;
        s->wrapMode = c->wrapMode;
        next.push_back(std::move(s));
    };
    for (const auto& c : clips) take(c);
    // The default goes last, so a listed clip of the same name keeps the name. With a "Walk" in
    // `clips` and another "Walk" in `clip`, the listed one gets the state, and Play() finds it by
    // that name.
    take(def);
    states_ = std::move(next);
    synced_ = clips;
    syncedDefault_ = def;
    rebind_ = true;
}

AnimationState* Animation::Find(std::string_view name) const {
    SyncStates();
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    return Find(name);
}

const AnimationState* Animation::GetState(std::string_view name) const {
    return Find(name);
}

AnimationClipPtr Animation::GetClip(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s ? s->clip_ : nullptr;
}

int Animation::GetClipCount() const {
    SyncStates();
    return static_cast<int>(states_.size());
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() const {
    SyncStates();
    return states_;
}

void Animation::AddClip(AnimationClipPtr c, std::string newName) {
    if (!c) return;
    if (!newName.empty() && newName != c->name) {
        // Clips are shared and const, so a new name needs a copy; other holders of the clip keep
        // the old name.
        auto renamed = std::make_shared<AnimationClip>(*c);
        renamed->name = std::move(newName);
        c = std::move(renamed);
    }
    std::erase_if(clips, [&](const AnimationClipPtr& o) { return o && o->name == c->name; });
    clips.push_back(std::move(c));
    SyncStates();
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(clips, [&](const AnimationClipPtr& o) { return o && o->name == name; });
    if (clip && clip->name == name) clip = nullptr;
    SyncStates();
}

void Animation::Rebind() {
    // Only marks the work: the next SampleStates binds again, and the next culling check looks for
    // renderers anew.
    rebind_ = true;
    findRenderersIn_ = 0;
}

// Leaves `weight` as it was; Play and CrossFade set it when they start a stopped state.
void Animation::StopState(AnimationState& s) const {
    s.enabled = false;
    s.time = 0.f;
    s.fadeRate_ = 0.f;
    s.fadeTarget_ = 1.f;
}

bool Animation::Play() {
    SyncStates();
    if (!syncedDefault_) return false;
    return Play(syncedDefault_->name);
}

bool Animation::Play(std::string_view name, bool stopAll) {
    AnimationState* s = Find(name);
    if (!s) {
        LogWarning("animation of '{}' has no clip '{}' to play", gameObject().name, name);
        return false;
    }
    // `time` is left alone for the chosen state: a playing clip goes on, and a stopped one begins
    // at 0 because StopState rewound it.
    for (const auto& o : states_)
        if (o.get() != s && (stopAll || o->layer == s->layer)) StopState(*o);
    s->enabled = true;
    s->weight = 1.f;
    // Ends a fade-out that may be under way; otherwise Advance would go on lowering the weight and
    // stop the clip.
    s->fadeRate_ = 0.f;
    s->fadeTarget_ = 1.f;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, bool stopAll) {
    // Also keeps the division for `rate` away from zero.
    if (fadeLength <= 0.f) {
        Play(name, stopAll);
        return;
    }
    AnimationState* s = Find(name);
    if (!s) {
        LogWarning("animation of '{}' has no clip '{}' to cross-fade to", gameObject().name, name);
        return;
    }
    // A clip that is already playing, even one fading out, rises from its present weight. At
    // weight 0.4 with a fade of 0.5 s the rate is 2 per second, so it arrives after 0.3 s.
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0.f;
    }
    // A fixed rate (a full fade takes fadeLength) so that cross-fading to the same clip again
    // every frame, as walking code does, still arrives.
    const float rate = 1.f / fadeLength;
    s->fadeTarget_ = 1.f;
    s->fadeRate_ = s->weight < 1.f ? rate : 0.f;
    for (const auto& o : states_) {
        if (o.get() == s || !o->enabled || !(stopAll || o->layer == s->layer)) continue;
        if (o->weight <= 0.f) {
            StopState(*o);
            continue;
        }
        o->fadeTarget_ = 0.f;
        o->fadeRate_ = rate;
    }
}

void Animation::PlayQueued(std::string_view name) {
    if (!isPlaying()) {
        Play(name);
        return;
    }
    // Advance starts waiting names in order, one at a time, when no state is enabled. A Loop clip
    // does not end by itself and holds them back until it is stopped.
    queue_.emplace_back(name);
}

void Animation::Stop() {
    SyncStates();
    for (const auto& s : states_) StopState(*s);
    // Only this full stop drops the waiting names; Stop(name) keeps them.
    queue_.clear();
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) StopState(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    SyncStates();
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

// Expects SyncStates to have run, as both callers make sure.
void Animation::SampleStates() {
    if (rebind_) {
        rebind_ = false;
        blender_.Clear();
        for (const auto& s : states_) s->bound_ = blender_.Bind(transform(), s->clip_);
    }
    for (const auto& s : states_) {
        if (s->enabled)
            blender_.Sample(s->bound_, WrapClipTime(s->time, s->length(), s->wrapMode), s->weight);
        // Stopped states are recorded as well, so that PoseMoved notices when one starts.
        s->sampled_ = true;
        s->sampledEnabled_ = s->enabled;
        s->sampledTime_ = s->time;
        s->sampledWeight_ = s->weight;
        s->sampledWrap_ = s->wrapMode;
    }
    blender_.Apply();
}

bool Animation::PoseMoved() const {
    if (rebind_) return true;
    for (const auto& s : states_) {
        if (!s->sampled_ || s->enabled != s->sampledEnabled_) return true;
        if (!s->enabled) continue;
        if (s->weight != s->sampledWeight_ || s->wrapMode != s->sampledWrap_) return true;
        // Measured from the last written time, not the last frame, so slow steps add up until a
        // pose is due. The negated test also counts a NaN difference as moved.
        if (!(std::abs(s->time - s->sampledTime_) < kPoseStep)) return true;
    }
    return false;
}

bool Animation::Seen() {
    if (cullingType == AnimationCullingType::AlwaysAnimate || Renderer::cullingPass() == 0)
        return true;
    // The renderers are looked for once, again after a rebind, and now and then while there
    // are none (a model may build its children after we start).
    if (findRenderersIn_ <= 0) {
        renderers_.clear();
        for (Renderer* r : gameObject().GetComponentsInChildren<Renderer>(true))
            renderers_.emplace_back(r);
        // Counts calls that reach this point, not frames: an empty result is tried again on the
        // 30th call after it, a found set is kept until Rebind.
        findRenderersIn_ = renderers_.empty() ? 30 : std::numeric_limits<int>::max();
    }
    --findRenderersIn_;
    if (renderers_.empty()) return true;
    for (const Ref<Renderer>& ref : renderers_)
        if (const Renderer* r = ref.get(); r && r->isVisible()) return true;
    return false;
}

void Animation::Sample() {
    SyncStates();
    SampleStates();
}

void Animation::Advance(float dt) {
    SyncStates();
    // Done before time moves, so a queued clip already advances in this frame. The name leaves the
    // queue first; if it has no clip, Play warns and the next name gets its turn a frame later.
    if (!queue_.empty() && !isPlaying()) {
        std::string next = std::move(queue_.front());
        queue_.erase(queue_.begin());
        Play(next);
    }
    for (const auto& s : states_) {
        if (!s->enabled) continue;
        const float before = s->time;
        s->time += dt * s->speed;
        if (!s->clip_->events.empty())
            CollectClipEvents(*s->clip_, before, s->time, s->length(), s->wrapMode, events_);
        if (s->fadeRate_ > 0.f) {
            s->weight = Mathf::MoveTowards(s->weight, s->fadeTarget_, s->fadeRate_ * dt);
            // The exact comparison relies on MoveTowards landing on the target rather than passing
            // it.
            if (s->weight == s->fadeTarget_) {
                s->fadeRate_ = 0.f;
                if (s->fadeTarget_ <= 0.f) StopState(*s);
            }
        }
    }
    // A Once clip that reached its end samples its last pose exactly, then stops.
    ending_.clear();
    for (const auto& s : states_) {
        if (!s->enabled || s->wrapMode != WrapMode::Once) continue;
        const float len = s->length();
        // Absorbs rounding in the summed time and grows with the clip: 0.00001 s up to a length of
        // 1 s, 0.001 s at 100 s.
        const float eps = 1e-5f * std::max(1.f, len);
        // Backwards the end is time 0, so a Once clip with negative speed must be given a later
        // start time, or it ends in its first frame.
        const bool ended = s->speed >= 0.f ? s->time >= len - eps : s->time <= eps;
        if (ended) ending_.push_back(s.get());
    }
    // An ending clip is sampled even if it moved less than kPoseStep, or its last pose could be
    // missed. Seen comes last and is skipped when nothing changed.
    if ((!ending_.empty() || PoseMoved()) && Seen()) SampleStates();
    // Must follow sampling, since StopState rewinds the time the last pose is taken from.
    for (AnimationState* s : ending_) StopState(*s);
    // Sent last so that a handler may start the same clip again without the loop above stopping
    // it.
    SendClipEvents(gameObject(), events_);
}

}  // namespace engine
