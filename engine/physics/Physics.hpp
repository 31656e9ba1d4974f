#pragma once
// The game's view of the physics world: ray casts and overlaps that answer with colliders.
//   RaycastHit hit;
//   if (Physics::Raycast(pos, forward, hit, 2000.f, -738197525)) hit.collider->gameObject()...
// Layer masks: bit i stands for layer i. Queries see every transform change made before them.
#include <concepts>
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's attached rigidbody, if any
    // The rigidbody's transform when the collider has one, else the collider's own.
    Ref<Transform> transform;
};

// Anything with an origin and a direction (the renderer's Ray, for one).
template <typename R>
concept RayLike = requires(const R& r) {
    { r.origin } -> std::convertible_to<Vector3>;
    { r.direction } -> std::convertible_to<Vector3>;
};

struct Physics {
    static constexpr int IgnoreRaycastLayer = 1 << 2;  // a mask: layer 2
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Whether queries hit triggers unless they say otherwise.
    static inline bool queriesHitTriggers = true;

    static Vector3 gravity();
    static void SetGravity(Vector3 g);

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    template <RayLike R>
    static bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(Vector3(ray.origin), Vector3(ray.direction), hit, maxDistance, layerMask,
                       triggers);
    }
    template <RayLike R>
    static bool Raycast(const R& ray, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(Vector3(ray.origin), Vector3(ray.direction), maxDistance, layerMask,
                       triggers);
    }

    // Every collider along the ray, one hit each, in the order the physics query reports them:
    // not sorted by distance.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // RaycastAll into a buffer the caller keeps (cleared first), so a query every frame
    // allocates nothing once the buffer has grown. Returns the number of hits.
    static int RaycastNonAlloc(
        Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results,
        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    template <RayLike R>
    static std::vector<RaycastHit> RaycastAll(
        const R& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(Vector3(ray.origin), Vector3(ray.direction), maxDistance, layerMask,
                          triggers);
    }

    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings the physics world up to date with transforms now (queries do it themselves).
    static void SyncTransforms();

  private:
    static inline Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
