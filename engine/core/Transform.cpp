/*
 * Keeps each object's local pose, its place in the tree and a cached world pose. Setters write
 * local values, take a new change stamp and mark the subtree dirty; the world matrix and rotation
 * are worked out again only when read. World-space setters first convert their input into the
 * parent's space. SetParent keeps three things in step: the children lists, the scene's root list
 * and the active state of the objects.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/ChangeStamp.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform::~Transform() = default;

void Transform::MarkDirty() {
    localStamp_ = bodyMarks_ > 0 ? ChangeStamp::NextBodyMove() : ChangeStamp::Next();
    DirtyTree();
}

// Relies on a dirty transform having only dirty ones below it. Recompute keeps that true by
// bringing the parent up to date before it clears its own flag.
void Transform::DirtyTree() {
    if (dirty_) return;  // and so are all below it
    dirty_ = true;
    for (Transform* c : children_) c->DirtyTree();
}

void Transform::MarkHierarchyChanged() {
    localStamp_ = hierarchyStamp_ = ChangeStamp::NextHierarchy();
    DirtyTree();
}

// The newest hierarchy stamp among this transform and its ancestors: with 5 here and 9 at the
// parent, the result is 9. The counter's value is noted beside it to tell when the result was
// found.
uint64_t Transform::FindHierarchyVersion() const {
    hierarchyVersion_ =
        parent_ ? std::max(hierarchyStamp_, parent_->hierarchyVersion()) : hierarchyStamp_;
    hierarchyAt_ = ChangeStamp::HierarchyNow();
    return hierarchyVersion_;
}

// Same scheme as FindHierarchyVersion, but over the local stamps, so a move of any ancestor raises
// it.
uint64_t Transform::FindVersion() const {
    version_ = parent_ ? std::max(localStamp_, parent_->version()) : localStamp_;
    versionAt_ = ChangeStamp::Now();
    return version_;
}

void Transform::Recompute() const {
    // Translation x rotation x scale, written out: the rotation's columns scaled, the position
    // as the last column (what the three matrix products give, without them).
    Matrix4x4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vector4(localPosition_, 1.f);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // Built from the rotations alone, because the columns of the world matrix also carry
        // scale. Normalizing stops rounding errors from growing down the chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) Recompute();
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    // The inverse and the matrix conversion used elsewhere expect a unit quaternion.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkHierarchyChanged();
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    if (dirty_) Recompute();
    return worldRotation_;
}

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with uneven
// scale it only approximates what the matrix does.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

// With a parent at x = 10 and scale 2, a world x of 14 is stored as local x = 2.
void Transform::SetPosition(Vector3 p) {
    if (parent_)
        SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f)));
    else
        SetLocalPosition(p);
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    if (parent_)
        SetLocalRotation(glm::inverse(parent_->rotation()) * q);
    else
        SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // One change, not two: the parent's pose does not depend on ours.
    if (parent_) {
        localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f));
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}
// Undoes rotation only: position and scale have no effect, and the length is kept.
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // The sum is made in world space, so a local delta has to be turned into a world one first.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    Quaternion q = Quat::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount. Half a turn
    // about y around the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    // A point at our own position gives no direction to face, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

// Does nothing if newParent is this transform or lies below it. With keepWorld the world position
// and rotation are kept, and the scale as far as lossyScale can express it; otherwise the local
// values stay and the object moves with its new parent.
void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose and the scene must be read before the links change, as both depend on the old
    // parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    GameObject& go = gameObject();
    Scene* scene = go.scene();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (scene) {
        std::erase(scene->roots_, &go);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        // Only a root stores its scene and stands in roots_; a child has neither.
        go.scene_ = nullptr;
    } else {
        go.scene_ = scene;
        if (scene) scene->roots_.push_back(&go);
    }
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.f);
        // A world scale of 6 under a parent scale of 2 gives 3. On an axis where the parent's
        // scale is zero, the world value is used as it is, to avoid dividing by zero.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even without keepWorld: the local values are unchanged, but the world pose now comes
    // from another parent.
    MarkHierarchyChanged();
    // Must follow the new links. A root is active only if its scene runs, so one in the prefab
    // store, or without a scene, counts as inactive.
    go.UpdateActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy()
                                       : (scene && scene->runs()));
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject().scene()) {
        auto it = std::find(s->roots_.begin(), s->roots_.end(), &gameObject());
        return static_cast<int>(it - s->roots_.begin());
    }
    return 0;
}

// The index is the final place, since the item is taken out before it is put back: moving A to 1
// in [A, B, C] gives [B, A, C]. Values out of range go to the nearest end.
void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& vec, auto* item) {
        std::erase(vec, item);
        size_t i = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(vec.size())));
        vec.insert(vec.begin() + static_cast<ptrdiff_t>(i), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else if (Scene* s = gameObject().scene())
        move(s->roots_, &gameObject());
}

void Transform::SetAsLastSibling() {
    // Any index past the end is clamped to it.
    SetSiblingIndex(1 << 30);
}

// Walks down one name per step, as in "Arm/Hand". The first child with a matching name is taken
// and the search does not back up, so a second "Arm" is not tried if the first has no "Hand". A
// trailing slash is ignored, and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Looks at ancestors of any depth and counts the transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
