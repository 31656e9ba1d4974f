#pragma once
// The state-machine animator: runs an AnimatorController (states playing clips, transitions on
// parameters) on its object, sampling clips the same way as the clip player. Time is scaled
// game time times `speed`.
//
//   animator->SetFloat("speed", v);
//   animator->SetTrigger("Attack");      // consumed by the transition it fires
//   if (animator->GetCurrentStateInfo().IsName("Attack")) ...
//
// Each frame: the current state (and the one being faded to) advance; when no cross-fade is
// running, the first transition that holds fires (AnyState ones first); then the pose is
// written. A cross-fade cannot be interrupted. Disabling the animator freezes the pose; enabling
// it again starts over from the default state with default parameters unless
// keepStateOnDisable is set.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClipLibrary.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/LiveList.hpp"
#include "engine/animation/PoseBlender.hpp"
#include "engine/core/Component.hpp"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.f;  // not wrapped: 2.25 = a quarter into the third loop
    float length = 0.f;          // seconds of the state's clip
    float speed = 1.f;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
  public:
    AnimatorControllerPtr controller;
    std::vector<AnimationClipPtr> clips;  // the clips its states name
    float speed = 1.f;
    bool keepStateOnDisable = false;

    ~Animator() override;

    // Parameters. An unknown name (or one of another type) is reported once and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at once (any running cross-fade is dropped).
    void Play(std::string_view stateName, float normalizedTime = 0.f);
    // Fades to a state over `duration` seconds, as a transition would.
    void CrossFade(std::string_view stateName, float duration);
    bool HasState(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentStateInfo() const;
    AnimatorStateInfo GetNextStateInfo() const;  // empty name when not in a cross-fade
    bool IsInTransition() const;

    // Resolves the clips and their child paths again (after the hierarchy below changed).
    void Rebind();
    // One frame, called by the animation system.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Animator>& t);
    static LiveList<Animator>& Live();

  private:
    friend class LiveList<Animator>;
    struct Param {
        float number = 0.f;  // floats and ints
        bool flag = false;   // bools and triggers
    };
    struct Playing {
        int state = -1;
        float time = 0.f;  // seconds into the state (scaled by its speed)
        float prevNormalized = 0.f;
    };
    struct StateClip {
        AnimationClipPtr clip;
        int bound = -1;
    };

    bool Ready() const;  // initialises on first use; false without a usable controller
    void Reset() const;
    Param* FindParam(std::string_view name, AnimatorParameterType type) const;
    void Enter(int state, float normalizedTime) const;
    float StateLength(int state) const;
    bool StateLoops(int state) const;
    float Normalized(const Playing& p) const;
    bool Holds(const AnimatorTransition& t) const;
    void StartTransition(const AnimatorTransition& t);
    void BindClips();
    AnimatorStateInfo InfoOf(const Playing& p) const;
    void AdvancePlaying(Playing& p, float dt);
    void SetTriggerByName(std::string name) { SetTrigger(name); }

    int liveSlot_ = -1;
    mutable AnimatorControllerPtr ready_;  // the controller the runtime state was built for
    mutable std::vector<Param> params_;
    mutable Playing current_;
    mutable Playing next_;
    mutable float fadeTime_ = 0.f;
    mutable float fadeDuration_ = 0.f;
    mutable std::vector<std::string> reported_;
    mutable std::vector<StateClip> stateClips_;
    mutable bool bound_ = false;
    bool wasEnabled_ = false;
    PoseBlender blender_;
    std::vector<const AnimationEvent*> events_;  // this frame's, sent after sampling
};

}  // namespace engine
