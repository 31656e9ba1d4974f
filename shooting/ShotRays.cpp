/*
 * Casts the look-ahead ray in two passes, a long one to find the first thing struck and a short
 * one to choose the zone, and offers small helpers to read a hit and to reach the time controller.
 */
#include "shooting/ShotRays.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "kits/bullettime/HitReceiver.hpp"
#include "kits/bullettime/ZonePick.hpp"
#include "shooting/bulletDetector.hpp"

namespace shot {

bool ZoneAhead(engine::Vector3 from, engine::Vector3 dir, float length, int layerMask,
               engine::RaycastHit& out) {
    using engine::Physics;
    engine::RaycastHit first;
    // On a miss out is left untouched.
    if (!Physics::Raycast(from, dir, first, length, layerMask)) return false;
    out = first;
    // From half a unit short of what was struck, through it: the short ray also settles what
    // the long one struck first.
    constexpr float kBack = 0.5f, kDepth = 10.f;
    const engine::Vector3 d = engine::Vec3::Normalized(dir);
    // The step back is capped at the hit's distance so the short ray never starts behind from: a
    // hit at 20 starts it at 19.5, one at 0.3 starts it at from itself.
    const engine::Vector3 start = first.point - d * std::min(kBack, first.distance);
    const auto hits = Physics::RaycastAll(start, d, kDepth, layerMask);
    // With no zone chosen, out keeps the long ray's hit.
    if (const engine::RaycastHit* zone = kits::ZoneThatCounts(hits, start, d)) out = *zone;
    return true;
}

engine::GameObject* StruckObject(const engine::RaycastHit& hit) {
    engine::Collider* c = hit.collider.get();
    return c ? &c->gameObject() : nullptr;
}

bool IsTarget(const engine::RaycastHit& hit) {
    engine::GameObject* go = StruckObject(hit);
    return go && go->GetComponent<kits::HitReceiver>() != nullptr;
}

void Slowotion(float timeValue, float duration) {
    if (bulletDetector* d = bulletDetector::instance.get())
        if (TimeManager* t = d->time.get()) t->DoSlowotion(timeValue, duration);
}

}  // namespace shot
