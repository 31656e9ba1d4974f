#pragma once
// The clip player: plays, cross-fades and stops the clips of its list on its object and the
// children the clips name. Time advances with scaled time (slow motion slows it), and the pose is
// sampled once a frame after routines (see AnimationSystem).
//
//   anim->CrossFade("Bolt", 0.5f);          // fade to Bolt, fading out every other clip
//   if ((*anim)["Bolt"]->normalizedTime() > 0.35f) ...
//
// Playing rules:
// - Play(name) starts the clip at full weight and stops the others (all of them, or only those
//   of its layer); a clip that is already playing continues from where it is.
// - CrossFade(name, fade) fades the clip in to weight 1 and the others out to 0, linearly at
//   1 / fade per second (a full fade lasts `fade` seconds); faded-out clips stop. A clip that
//   was stopped starts from its beginning. Calling it again every frame does not slow it.
// - Stop rewinds. A Once clip that reaches its end samples its last pose, stops and rewinds;
//   ClampForever holds its last pose and keeps playing; Loop and PingPong go on.
// - normalizedTime is time / length and is not wrapped (1.5 = halfway through a second loop).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimationClipLibrary.hpp"
#include "engine/animation/LiveList.hpp"
#include "engine/animation/PoseBlender.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class Renderer;

enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };

// One clip of an Animation with its playing state.
class AnimationState {
  public:
    float time = 0.f;   // seconds since the start, not wrapped
    float speed = 1.f;  // negative plays backwards
    float weight = 0.f;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Once;
    int layer = 0;

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    const AnimationClipPtr& clipPtr() const { return clip_; }
    float length() const;
    float normalizedTime() const;
    void SetNormalizedTime(float t) { time = t * length(); }

  private:
    friend class Animation;
    std::string name_;
    AnimationClipPtr clip_;
    float fadeTarget_ = 1.f;
    float fadeRate_ = 0.f;  // weight per second; 0 = not fading
    int bound_ = -1;        // PoseBlender id
    // What the pose was last sampled from.
    bool sampled_ = false;
    bool sampledEnabled_ = false;
    float sampledTime_ = 0.f;
    float sampledWeight_ = 0.f;
    WrapMode sampledWrap_ = WrapMode::Once;
};

class Animation : public Behaviour {
  public:
    AnimationClipPtr clip;  // the default clip (when unset: the first of `clips`)
    std::vector<AnimationClipPtr> clips;
    bool playAutomatically = true;  // plays the default clip when it first runs
    // BasedOnRenderers: while no camera sees any renderer of the object or its children (in the
    // last rendered frame), the clips only advance (time, fades, events, ends) and the pose is
    // not written; it is sampled again from the first frame one is seen. An object with no
    // renderers, or a game that renders nothing at all, always animates, as AlwaysAnimate does.
    AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;

    Animation();
    ~Animation() override;

    // Plays the default clip, or the named one. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name, bool stopAll = true);
    void CrossFade(std::string_view name, float fadeLength = 0.3f, bool stopAll = true);
    // Plays the clip once every clip playing now has finished (at once if none plays).
    void PlayQueued(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip by name, or null (with a warning) when there is none.
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationClipPtr GetClip(std::string_view name) const;
    int GetClipCount() const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const;

    // Adds a clip (under its own name, or `newName`); a clip of the same name is replaced.
    void AddClip(AnimationClipPtr clip, std::string newName = {});
    void RemoveClip(std::string_view name);
    // Resolves the clips' child paths again (after the hierarchy below changed).
    void Rebind();
    // Writes the pose of the current times now, without advancing them.
    void Sample();

    // One frame: advances the playing clips by `deltaTime` and writes the pose. Called by the
    // animation system.
    void Advance(float deltaTime);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Animation>& t);
    // Clip seconds a playing clip must move before its pose is written again. At play speed a
    // frame moves a clip 1/60 s and every frame samples; in deep slow motion (a followed shot at
    // 1/100 speed) a pose is written every tenth frame, a difference of a fraction of a degree
    // nobody can see, and fifty animals stop costing their bones' updates every frame.
    static constexpr float kPoseStep = 1.f / 600.f;

    // The enabled players on active objects (the animation system walks them).
    static LiveList<Animation>& Live();

  private:
    friend class LiveList<Animation>;
    int liveSlot_ = -1;

    void SyncStates() const;
    bool Seen();
    AnimationState* Find(std::string_view name) const;
    void StopState(AnimationState& s) const;
    void SampleStates();
    // True when the pose of the current states differs from the one last written by more
    // than kPoseStep of clip time, or a clip started, stopped, changed weight or was rebound.
    bool PoseMoved() const;
    // Content bindings: void methods with at most one argument.
    void PlayDefault() { Play(); }
    void PlayClip(std::string name) { Play(name); }
    void CrossFadeClip(std::string name) { CrossFade(name); }
    void StopAll() { Stop(); }

    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable std::vector<AnimationClipPtr> synced_;  // clips that states_ was built from
    mutable AnimationClipPtr syncedDefault_;
    mutable bool rebind_ = true;
    PoseBlender blender_;
    std::vector<std::string> queue_;
    std::vector<const AnimationEvent*> events_;  // this frame's, sent after sampling
    std::vector<AnimationState*> ending_;        // this frame's Once clips that reached the end
    std::vector<Ref<Renderer>> renderers_;       // ours and our children's, for culling
    int findRenderersIn_ = 0;                    // frames until they are looked for again
};

}  // namespace engine

LONGSHOT_ENUM(engine::AnimationCullingType, "AlwaysAnimate", "BasedOnRenderers")
