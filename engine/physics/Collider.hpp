#pragma once
// Base of every collider component. A collider puts one shape into the physics world, placed by
// its object's transform (scale included). Colliders on an object or its children under one
// Rigidbody become one compound body; triggers and mesh or terrain colliders under a Rigidbody
// get bodies of their own that follow it. A collider with no Rigidbody above it is static.
// Its layer is its game object's layer.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine {

class PhysicsWorld;
class PhysicsSystem;
class Rigidbody;
class Transform;
class GameObject;

// The shape a collider puts into the world and where it sits relative to the collider's
// transform (a scaled centre, and a turn for capsules along X or Z).
struct ColliderShape {
    ShapeId shape;
    Pose offset;
};

class Collider : public Behaviour {
  public:
    ~Collider() override;

    // The Rigidbody this collider moves with (the nearest one on its object or a parent), or
    // null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Collider>& t);

    // --- For the physics system.
    virtual ColliderShape BuildShape(PhysicsWorld& world, Vector3 lossyScale) const = 0;
    // Numbers whose change means the shape must be built again (sizes, centre).
    virtual void ShapeParams(std::vector<float>& out) const = 0;
    // Whether ShapeParams would give exactly `built` (checked for every collider each step, so
    // the common shapes answer without building a list).
    virtual bool SameShapeParams(std::span<const float> built) const;
    // Triangle meshes and height fields cannot be part of a moving compound body.
    virtual bool IsConcave() const { return false; }
    // Character controllers place their own capsule.
    virtual bool OwnsBody() const { return false; }

    // The common shapes say what they are, so the sync's check of every collider at every step
    // reads their numbers directly.
    enum class ShapeKind : std::uint8_t { Other, Box, Sphere, Capsule };

  protected:
    explicit Collider(ShapeKind kind = ShapeKind::Other) : shapeKind_(kind) {}

  private:
    friend class PhysicsSystem;
    // Bookkeeping of the physics system; what its sync reads for every collider each step
    // comes first, together.
    Transform* t_ = nullptr;  // ours, cached
    GameObject* go_ = nullptr;
    std::uint64_t checkedVersion_ = 0;  // our hierarchy version when parents and scale were seen
    std::uint64_t poseVersion_ = 0;     // our transform's version when our pose was last pushed
    std::uint64_t placedVersion_ = 0;   // inside a compound: the newest local change up to it
    Rigidbody* compound_ = nullptr;     // set when our shape is part of owner_'s compound body
    bool registered_ = false;
    bool built_ = false;
    bool ownerCheck_ = true;
    bool builtTrigger_ = false;
    bool builtFollower_ = false;
    bool posed_ = false;
    int builtLayer_ = -1;
    // The shape's numbers as built (ShapeParams); a few fit here, more go to the vector.
    static constexpr std::size_t kInlineParams = 8;
    std::uint8_t builtParamCount_ = 0;
    float builtParams_[kInlineParams] = {};
    std::vector<float> builtParamsMore_;
    BodyId body_;                          // the body holding our shape
    int child_ = 0;                        // our index among its shapes
    Rigidbody* owner_ = nullptr;           // attached rigidbody as of the last sync
    std::vector<const Transform*> chain_;  // our transform's ancestors when owner_ was found
    Vector3 builtScale_{1.0f};
    Pose builtOffset_;        // the shape's offset from our transform, inside a compound
    Pose builtLocal_;         // where that shape sits on the compound body
    void* record_ = nullptr;  // our own body's record, when we have one
    ShapeKind shapeKind_ = ShapeKind::Other;

  public:
    // Last of the collider's fields: next to the shape's own (centre, size), which the sync
    // reads with it at every step.
    bool isTrigger = false;
};

}  // namespace engine
