/*
 * Blends clips in two stages: Bind resolves curves to slots in targets_, then each frame Sample
 * adds weighted values to those slots and Apply divides by the weight and writes the transforms.
 * touched_ lists the slots sampled since the last Apply. Clip ids and slot numbers are plain
 * indices, so Clear makes the ones handed out before it stale.
 */
#include "engine/animation/PoseBlender.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// Returns the existing slot for this transform and property, so that curves from different clips
// add into the same sum. The linear search runs while binding, not per frame.
uint32_t PoseBlender::TargetFor(Transform& t, CurveProperty p) {
    for (uint32_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].property == p && targets_[i].transform.get() == &t) return i;
    Target target;
    target.transform = &t;
    target.property = p;
    targets_.push_back(target);
    return static_cast<uint32_t>(targets_.size() - 1);
}

int PoseBlender::Bind(Transform& root, AnimationClipPtr clip) {
    BoundClip bound;
    for (const AnimationCurve& curve : clip->curves) {
        if (curve.keys.empty()) continue;
        Transform* t = curve.path.empty() ? &root : root.Find(curve.path);
        if (!t) {
            LogWarning("animation of '{}': clip '{}' animates '{}', which is not a child of it",
                       root.gameObject().name, clip->name, curve.path);
            continue;
        }
        // The curve pointer stays valid because the clip that owns it is stored beside it below.
        bound.curves.push_back({&curve, TargetFor(*t, curve.property)});
    }
    bound.clip = std::move(clip);
    clips_.push_back(std::move(bound));
    return static_cast<int>(clips_.size() - 1);
}

void PoseBlender::Clear() {
    targets_.clear();
    clips_.clear();
    touched_.clear();
}

void PoseBlender::Sample(int bound, float clipTime, float weight) {
    if (weight <= 0.f || bound < 0 || bound >= static_cast<int>(clips_.size())) return;
    for (BoundCurve& bc : clips_[static_cast<size_t>(bound)].curves) {
        Target& t = targets_[bc.target];
        Vector4 v = bc.curve->Evaluate(clipTime, bc.keyHint);
        if (!t.touched) {
            t.touched = true;
            // The first sample of a frame resets the sums here, as Apply leaves the old ones in
            // place.
            t.first = v;
            t.sum = Vector4(0.f);
            t.weight = 0.f;
            touched_.push_back(bc.target);
        } else if (t.property == CurveProperty::LocalRotation && glm::dot(v, t.first) < 0.f) {
            v = -v;  // q and -q are the same rotation: blend on the near side
        }
        // Positions 2 at weight 1 and 6 at weight 3 give sum 20 and weight 4, which Write turns
        // into 5.
        t.sum += v * weight;
        t.weight += weight;
    }
}

void PoseBlender::Write(Target& t) {
    Transform* tr = t.transform.get();
    if (!tr || t.weight <= 0.f) return;
    // One clip at full weight (the usual case) is its own mean, exactly.
    const Vector4 mean = t.weight == 1.f ? t.sum : t.sum / t.weight;
    switch (t.property) {
        case CurveProperty::LocalPosition: {
            Vector3 p(mean);
            if (p != tr->localPosition()) tr->SetLocalPosition(p);
            break;
        }
        case CurveProperty::LocalScale: {
            Vector3 s(mean);
            if (s != tr->localScale()) tr->SetLocalScale(s);
            break;
        }
        case CurveProperty::LocalRotation: {
            // The curve holds x, y, z, w, while this constructor takes w first.
            Quaternion q(mean.w, mean.x, mean.y, mean.z);
            const float len = glm::length(q);
            // Opposed rotations can cancel to almost nothing; the old rotation then stays, rather
            // than dividing by a length near zero.
            if (len < 1e-6f) return;
            q /= len;
            if (q != tr->localRotation()) tr->SetLocalRotation(q);
            break;
        }
        case CurveProperty::Active: {
            const bool on = mean.x >= 0.5f;
            GameObject& go = tr->gameObject();
            // Handlers run by this call may bind more clips and reallocate targets_, so `t` must
            // not be used after it.
            if (go.activeSelf() != on) go.SetActive(on);
            break;
        }
    }
}

void PoseBlender::Apply() {
    // Writing may switch objects on or off, whose components may bind or sample again: take the
    // list first.
    std::vector<uint32_t> touched;
    touched.swap(touched_);
    for (uint32_t i : touched) {
        // A handler run by an earlier write may have called Clear, leaving indices past the end.
        if (i >= targets_.size()) continue;
        Target& t = targets_[i];
        // Cleared before writing, so a sample taken by a handler during Write starts a new sum.
        t.touched = false;
        Write(t);
    }
    touched.clear();
    if (touched_.empty()) touched_.swap(touched);  // keep the capacity
}

}  // namespace engine
