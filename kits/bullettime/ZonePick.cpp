/*
 * Decides which of the hits along one path counts. ZoneThatCounts finds the nearest hit and hands
 * it to PickZone, which weighs it against the other receivers of the same target. The results
 * point into the caller's hits, so that list must outlive them.
 */
#include "kits/bullettime/ZonePick.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "kits/bullettime/HitReceiver.hpp"

namespace kits {

using engine::RaycastHit;
using engine::Vector3;

namespace {

HitReceiver* ReceiverOf(const RaycastHit& h) {
    engine::Collider* c = h.collider.get();
    return c ? c->GetComponent<HitReceiver>() : nullptr;
}

// How far the zone's centre lies from the line of the path.
float MissDistance(const RaycastHit& h, Vector3 origin, Vector3 dir) {
    const Vector3 d = engine::Vec3::Normalized(dir);
    const Vector3 to = h.collider->transform().position() - origin;
    // Taking away the part along the path leaves the sideways part: to = (3, 0, 4) with d = (0, 0,
    // 1) leaves (3, 0, 0), a miss of 3.
    return glm::length(to - d * glm::dot(to, d));
}

}  // namespace

engine::GameObject* TargetOf(const HitReceiver& zone) {
    if (engine::GameObject* root = zone.RootObject.get()) return root;
    return &zone.transform().root()->gameObject();
}

const RaycastHit& PickZone(const std::vector<RaycastHit>& hits, const RaycastHit& first,
                           Vector3 origin, Vector3 dir) {
    const HitReceiver* firstZone = ReceiverOf(first);
    if (!firstZone) return first;
    const engine::GameObject* target = TargetOf(*firstZone);
    const RaycastHit* best = &first;
    int bestRank = firstZone->ZoneRank();
    float bestMiss = MissDistance(first, origin, dir);
    for (const RaycastHit& h : hits) {
        const HitReceiver* zone = ReceiverOf(h);
        if (!zone || &h == &first || TargetOf(*zone) != target) continue;
        const int rank = zone->ZoneRank();
        const float miss = MissDistance(h, origin, dir);
        // Rank decides before distance, and the strict comparisons keep the earlier choice on a
        // full tie. With ranks 0, 2, 2 and misses 0.1, 0.3, 0.2 the third hit wins.
        if (rank > bestRank || (rank == bestRank && miss < bestMiss)) {
            best = &h;
            bestRank = rank;
            bestMiss = miss;
        }
    }
    return *best;
}

const RaycastHit* ZoneThatCounts(const std::vector<RaycastHit>& hits, Vector3 origin, Vector3 dir) {
    const RaycastHit* nearest = nullptr;
    // Hits without a collider are passed over, so a list of nothing else also gives null.
    for (const RaycastHit& h : hits)
        if (h.collider && (!nearest || h.distance < nearest->distance)) nearest = &h;
    if (!nearest) return nullptr;
    return &PickZone(hits, *nearest, origin, dir);
}

}  // namespace kits
