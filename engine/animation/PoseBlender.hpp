#pragma once
// Applies weighted samples of several clips to one object's hierarchy. Each clip is bound once:
// its curves' child paths are resolved to transforms and its curves share one target slot per
// (transform, property), so a frame is key lookups and additions, not name searches.
//
// Blending: a property's value is the weighted mean of the samples that touch it this frame
// (weights are normalised by their sum; rotations are blended as aligned, normalised
// quaternions; the active flag follows the mean rounded at one half). Properties no playing clip
// touches keep whatever value they have.
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class PoseBlender {
  public:
    // Binds `clip` to the hierarchy below `root`; returns the id to sample it with. Curves whose
    // path names no child are skipped with one warning.
    int Bind(Transform& root, AnimationClipPtr clip);
    // Forgets every binding (after the hierarchy or the clip list changed).
    void Clear();
    bool empty() const { return clips_.empty(); }

    // Adds the clip's pose at `clipTime` (already wrapped) with `weight`.
    void Sample(int bound, float clipTime, float weight);
    // Writes the blended pose of this frame's samples and starts a new frame.
    void Apply();

  private:
    struct Target {
        Ref<Transform> transform;
        CurveProperty property;
        Vector4 sum{0.f};
        float weight = 0.f;
        Vector4 first{0.f};  // rotations: the first sample, the sign reference
        bool touched = false;
    };
    struct BoundCurve {
        const AnimationCurve* curve;
        uint32_t target;
        uint32_t keyHint = 0;  // the key interval last sampled
    };
    struct BoundClip {
        AnimationClipPtr clip;  // keeps the curves alive
        std::vector<BoundCurve> curves;
    };
    uint32_t TargetFor(Transform& t, CurveProperty p);
    void Write(Target& t);

    std::vector<Target> targets_;
    std::vector<BoundClip> clips_;
    std::vector<uint32_t> touched_;
};

}  // namespace engine
