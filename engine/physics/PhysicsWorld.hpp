#pragma once
// The rigid-body world of the engine: shapes, bodies, one fixed step at a time, trigger overlaps
// and ray queries. It stands on Bullet but shows none of it, and it knows nothing of game
// objects: a body carries a layer and an opaque user pointer, which the object layer uses to map
// hits and trigger pairs back to its colliders.
#include "engine/physics/PhysicsTypes.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A shape placed on a body. Several children make a compound body; a hit's `child` is the index
// in this list.
struct ChildShape {
    ShapeId shape;
    Pose localPose;
};

// A body with no shapes is a point mass: it moves, falls and takes forces but touches nothing.
struct BodyDesc {
    BodyType type = BodyType::Static;
    std::vector<ChildShape> shapes;
    Pose pose;
    // Dynamic bodies only.
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    std::uint8_t freeze = 0;  // FreezeAxis bits (world axes)
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second
    // Any body.
    bool isTrigger = false;  // no collision response; overlaps are reported instead
    int layer = 0;           // 0..31, for every shape of the body
    void* user = nullptr;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const;

    // --- Shapes. A shape may be shared by many bodies; ReleaseShape frees it once no body uses
    // it any more. The world frees everything left when it is destroyed.
    ShapeId CreateBox(glm::vec3 halfExtents);
    ShapeId CreateSphere(float radius);
    // Capsule along local Y; `height` is the full height including both caps (clamped to at
    // least 2 * radius, which is a sphere).
    ShapeId CreateCapsule(float radius, float height);
    // Static triangle mesh (three indices per triangle). Bodies using it cannot be dynamic.
    ShapeId CreateTriangleMesh(std::span<const glm::vec3> vertices,
                               std::span<const std::uint32_t> indices);
    // Height field: `columns` samples along +X, `rows` along +Z, heights[row * columns + column]
    // in local Y, samples `spacingX` / `spacingZ` apart. The local origin is the corner of sample
    // (0, 0) at height 0, so the field covers [0, (columns-1)*spacingX] x [0, (rows-1)*spacingZ].
    ShapeId CreateHeightField(int columns, int rows, std::span<const float> heights, float spacingX,
                              float spacingZ);
    void ReleaseShape(ShapeId shape);

    // --- Bodies.
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    std::size_t BodyCount() const;

    // A disabled body is out of the world: no collisions, no queries, no trigger reports. Its
    // trigger overlaps are forgotten silently, so enabling it inside a trigger enters again.
    void SetEnabled(BodyId body, bool enabled);
    bool IsEnabled(BodyId body) const;

    Pose GetPose(BodyId body) const;
    // Teleport: the body is placed at once, with no velocity implied (static bodies, respawns).
    void SetPose(BodyId body, const Pose& pose);
    // Kinematic motion: placed at once, and the next step treats the change as the body's
    // velocity over that step, so it pushes dynamic bodies it meets.
    void MoveKinematic(BodyId body, const Pose& pose);
    // Moves one child shape of a body relative to the body.
    void SetChildPose(BodyId body, int child, const Pose& localPose);
    int ChildCount(BodyId body) const;

    BodyType Type(BodyId body) const;
    // The layer of the body's first shape; SetLayer puts every shape on the layer.
    int Layer(BodyId body) const;
    void SetLayer(BodyId body, int layer);
    // Shapes of one compound body may sit on different layers (zones on an animal's bones);
    // queries then filter each shape by its own layer.
    int ChildLayer(BodyId body, int child) const;
    void SetChildLayer(BodyId body, int child, int layer);
    bool IsTrigger(BodyId body) const;
    void SetTrigger(BodyId body, bool isTrigger);
    void* User(BodyId body) const;
    void SetUser(BodyId body, void* user);

    // Dynamic-body properties (ignored for static and kinematic bodies).
    float Mass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    void SetDrag(BodyId body, float linearDrag, float angularDrag);
    void SetUseGravity(BodyId body, bool useGravity);
    void SetFreeze(BodyId body, std::uint8_t axes);
    glm::vec3 Velocity(BodyId body) const;
    void SetVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 AngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, glm::vec3 angularVelocity);
    void AddForce(BodyId body, glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A force through a world point: it pushes and turns the body.
    void AddForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 point,
                            ForceMode mode = ForceMode::Force);
    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);

    // --- Simulation. Exactly one step of exactly dt: no substeps, no interpolation. Drag is
    // applied first (v *= 1 / (1 + drag * dt)), then Bullet integrates and solves.
    void Step(float dt);

    // Pairs that began to overlap during the last Step (each entry once, however long the pair
    // stays inside), and pairs that stopped overlapping. A pair of two triggers is reported once.
    const std::vector<TriggerPair>& TriggerEntries() const;
    const std::vector<TriggerPair>& TriggerExits() const;

    // --- Queries. `direction` need not be normalised (a zero direction hits nothing);
    // maxDistance is clamped to kMaxRayDistance. A ray that starts inside a convex shape does
    // not report that shape. Triggers are hit only when `hitTriggers` is set.
    std::optional<PhysicsHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::int32_t layerMask = kAllLayers,
                                      bool hitTriggers = true) const;
    // Every shape along the ray, one entry per (body, child) with its nearest hit, written into
    // `out` (cleared first). The order is the order in which Bullet's traversal reports them,
    // which is NOT sorted by distance; callers sort when they need to. Returns the count.
    std::size_t RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           std::int32_t layerMask, bool hitTriggers,
                           std::vector<PhysicsHit>& out) const;
    std::vector<PhysicsHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       std::int32_t layerMask = kAllLayers,
                                       bool hitTriggers = true) const;
    // A sphere swept along the ray; the hit point is the contact point on the struck shape.
    std::optional<PhysicsHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                         float maxDistance, std::int32_t layerMask = kAllLayers,
                                         bool hitTriggers = true) const;
    // Bodies (with the child shape touched) overlapping a sphere, one entry per (body, child).
    std::size_t OverlapSphere(glm::vec3 center, float radius, std::int32_t layerMask,
                              bool hitTriggers, std::vector<PhysicsHit>& out) const;

    // The Bullet side, for the engine's own physics code (the character capsule). Defined in
    // engine/physics/detail/WorldImpl.hpp.
    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
