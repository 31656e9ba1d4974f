#pragma once
// Bullet side of PhysicsWorld, shared by the engine's physics sources only. Nothing outside
// engine/physics includes this.
#include "engine/physics/PhysicsWorld.hpp"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine::detail {

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) {
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

// Our flags live in the high bits of the broadphase proxy's filter *mask*: the pair filter below
// replaces Bullet's group/mask test, and every query callback of ours reads the layer from the
// group and these flags from the mask. The low bits stay set so Bullet's stock callbacks (which
// test group 1 against the mask) still see every body.
enum ProxyFlags : int {
    kProxyBase = 0x00FFFFFF,
    kProxyTrigger = 1 << 28,
    kProxyDynamic = 1 << 29,
    kProxyKinematic = 1 << 30,
};

struct Shape {
    std::uint32_t generation = 1;
    bool alive = false;
    bool released = false;
    int users = 0;
    std::unique_ptr<btCollisionShape> shape;
    // Bullet centres some shapes (height fields) on their bounds; this places them back so the
    // shape's origin is where PhysicsWorld documents it.
    btTransform centering = btTransform::getIdentity();
    bool concave = false;
    // Storage Bullet only points at.
    std::vector<float> heights;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
};

struct Body {
    std::uint32_t generation = 1;
    bool alive = false;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // owned when the body has several shapes
    std::vector<ShapeId> shapes;
    std::vector<btTransform> childCentering;
    std::vector<int> childLayers;  // one per shape
    bool mixedLayers = false;      // then queries check childLayers (user index 2 is set)
    // Bullet's transform = user pose * offset (single-shape bodies with a local pose).
    btTransform offset = btTransform::getIdentity();
    bool hasOffset = false;
    BodyType type = BodyType::Static;
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    void* user = nullptr;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    std::uint8_t freeze = 0;
};

// Keeps only the pairs that can matter: anything with a dynamic body, and a trigger where either
// side moves kinematically (a trigger reports when a rigid body of any kind is involved).
// Static-static and non-trigger kinematic-static pairs never reach the narrow phase.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const int flags = a->m_collisionFilterMask | b->m_collisionFilterMask;
        if (flags & kProxyDynamic) return true;
        return (flags & kProxyTrigger) && (flags & kProxyKinematic);
    }
};

// The layer/trigger test every query of ours shares.
inline bool QueryAccepts(const btBroadphaseProxy* proxy, int layerMask, bool hitTriggers) {
    return (proxy->m_collisionFilterGroup & layerMask) != 0 &&
           (hitTriggers || (proxy->m_collisionFilterMask & kProxyTrigger) == 0);
}

}  // namespace engine::detail

namespace engine {

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    detail::PairFilter pairFilter;
    btEmptyShape emptyShape;  // the shape of point-mass bodies
    std::vector<detail::Body> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<detail::Shape> shapes;
    std::vector<std::uint32_t> freeShapes;
    std::vector<std::uint32_t> dynamicBodies;  // slots, for per-step drag
    std::size_t liveBodies = 0;

    struct PairKey {
        std::uint32_t trigger, triggerChild, other, otherChild;
        auto operator<=>(const PairKey&) const = default;
    };
    std::vector<PairKey> overlapping;  // sorted, as of the last step
    std::vector<PairKey> current;
    std::vector<TriggerPair> entries;
    std::vector<TriggerPair> exits;

    Impl();
    detail::Body* Find(BodyId id);
    const detail::Body* Find(BodyId id) const;
    detail::Shape* Find(ShapeId id);
    BodyId IdOf(std::uint32_t slot) const;
    // The Bullet object of a live body, or null.
    btRigidBody* Rigid(BodyId id) {
        detail::Body* b = Find(id);
        return b ? b->rb.get() : nullptr;
    }
    // The body slot of a Bullet object (set as its user index).
    static std::uint32_t SlotOf(const btCollisionObject* obj) {
        return static_cast<std::uint32_t>(obj->getUserIndex());
    }
    // Which child of a body a Bullet shape index names (compound bodies only).
    int ChildOf(const btCollisionObject* obj, int index) const;
    void AddToWorld(std::uint32_t slot);
    void RemoveFromWorld(std::uint32_t slot);
    void ForgetOverlaps(std::uint32_t slot);
    void UpdateLayers(detail::Body& b);
    // For compound bodies whose shapes sit on several layers: is this hit's shape in the mask?
    bool ChildInMask(const btCollisionObject* obj, int rawChild, int layerMask) const;
    void CollectTriggers();
};

}  // namespace engine
