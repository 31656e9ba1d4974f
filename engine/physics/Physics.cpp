/*
 * Answers the game's ray casts, sphere casts and overlaps from the physics world. Each query first
 * goes through Ready, which brings the world up to date with the transforms, then asks the world
 * and turns the raw hits into colliders through the physics system's body records. With no system
 * to ask, queries report no hit or an empty list.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace {

// UseGlobal reads queriesHitTriggers at the time of the query, so changing that flag affects later
// calls at once.
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

// The world, up to date with every transform; null without a running engine.
PhysicsSystem* Ready() {
    PhysicsSystem* system = PhysicsSystem::Ensure();
    if (system) system->SyncForQuery();
    return system;
}

bool ToRaycastHit(const PhysicsSystem& system, const PhysicsHit& h, RaycastHit& out) {
    Collider* c = system.ColliderOf(h);
    // A hit whose record or child index leads to no collider is dropped, and out is left as it
    // was.
    if (!c) return false;
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider = c;
    Rigidbody* rb = c->attachedRigidbody();
    out.rigidbody = rb;
    // A collider on a child object under a rigidbody reports the rigidbody's transform;
    // out.collider still leads to the child.
    out.transform = rb ? &rb->transform() : &c->transform();
    return true;
}

}  // namespace

Vector3 Physics::gravity() {
    return gravity_;
}

void Physics::SetGravity(Vector3 g) {
    // Stored even when no system exists yet; the system's constructor reads it and starts its
    // world with it.
    gravity_ = g;
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->world().SetGravity(g);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* system = Ready();
    if (!system) return false;
    auto h =
        system->world().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers));
    return h && ToRaycastHit(*system, *h, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastNonAlloc(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the system is looked up, so an early return cannot leave the last query's
    // hits in the caller's buffer.
    results.clear();
    PhysicsSystem* system = Ready();
    if (!system) return 0;
    // This buffer belongs to the system and is shared with OverlapSphere, so its contents last
    // only until the next such query.
    std::vector<PhysicsHit>& hits = system->queryHits();
    system->world().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers),
                               hits);
    results.reserve(hits.size());
    for (const PhysicsHit& h : hits) {
        RaycastHit r;
        // Hits without a collider are left out, so the count returned can be lower than the number
        // of raw hits.
        if (ToRaycastHit(*system, h, r)) results.push_back(r);
    }
    return static_cast<int>(results.size());
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* system = Ready();
    if (!system) return false;
    auto h = system->world().SphereCast(origin, radius, direction, maxDistance, layerMask,
                                        HitTriggers(triggers));
    return h && ToRaycastHit(*system, *h, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsSystem* system = Ready();
    if (!system) return out;
    std::vector<PhysicsHit>& hits = system->queryHits();
    system->world().OverlapSphere(position, radius, layerMask, HitTriggers(triggers), hits);
    // One entry is added per hit, with no check for duplicates here.
    for (const PhysicsHit& h : hits)
        if (Collider* c = system->ColliderOf(h)) out.push_back(c);
    return out;
}

void Physics::SyncTransforms() {
    // Ready does the sync as a side effect; its result is not needed.
    Ready();
}

}  // namespace engine
