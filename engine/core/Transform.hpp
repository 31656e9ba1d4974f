#pragma once
// Position, rotation and scale of a game object, local to its parent; world pose derived.
// Euler angles are degrees, applied z, then x, then y. Left-handed world: +Z forward, +Y up,
// +X right; a camera looks along its +Z.
#include <vector>

#include "engine/core/ChangeStamp.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Transform final : public Component {
  public:
    Transform() = default;
    ~Transform() override;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation_); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quat::Euler(e)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void SetForward(Vector3 f) { SetRotation(Quat::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const;

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = {0, 1, 0});
    void LookAt(const Transform& target, Vector3 worldUp = {0, 1, 0}) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy. Children keep their order.
    Transform* parent() const { return parent_; }
    // keepWorld: the world pose stays as it was (local pose recomputed).
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name, or a path of names "A/B/C" below this transform.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;

    // Grows whenever the world pose of this transform may have changed (physics sync): the
    // newest ChangeStamp of its own local pose and those of its parents.
    uint64_t version() const { return versionAt_ == ChangeStamp::Now() ? version_ : FindVersion(); }
    // Grows whenever this transform's own local pose or its parent changes, not when a parent
    // moves (where a shape sits on its body).
    uint64_t localVersion() const { return localStamp_; }
    // Grows whenever the parent or the local scale of this transform or of one of its parents
    // changes: what decides which body a collider belongs to and how large its shape is.
    uint64_t hierarchyVersion() const {
        return hierarchyAt_ == ChangeStamp::HierarchyNow() ? hierarchyVersion_
                                                           : FindHierarchyVersion();
    }

    // Physics marks the transform of each rigidbody it simulates: a move of a marked transform
    // takes ChangeStamp::NextBodyMove, which the sync follows through the bodies alone.
    void AddBodyMark() { ++bodyMarks_; }
    void RemoveBodyMark() {
        if (bodyMarks_ > 0) --bodyMarks_;
    }

  private:
    friend class Engine;
    friend class GameObject;
    void MarkDirty();
    void DirtyTree();
    void MarkHierarchyChanged();
    uint64_t FindHierarchyVersion() const;
    uint64_t FindVersion() const;
    void Recompute() const;

    // The change stamps first: the physics sync reads them for every collider each step.
    uint64_t localStamp_ = 0;
    mutable uint64_t version_ = 0;
    mutable uint64_t versionAt_ = ~uint64_t(0);  // the ChangeStamp version_ was found at
    uint64_t hierarchyStamp_ = 0;
    mutable uint64_t hierarchyVersion_ = 0;
    mutable uint64_t hierarchyAt_ = ~uint64_t(0);
    Transform* parent_ = nullptr;
    int bodyMarks_ = 0;  // rigidbodies simulated on this transform
    // A dirty transform's children are all dirty too (a child recomputes its parent first), so
    // marking stops at the first transform that is dirty already.
    mutable bool dirty_ = true;
    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_{1.f};
    mutable Quaternion worldRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace engine
