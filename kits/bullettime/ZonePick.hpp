#pragma once
// Which zone of a target a path hits. A target's zones nest: organs inside the body, the brain
// inside the head. A ray meets the outer collider first, but a bullet that goes on through an
// organ has made that organ's shot. Of the zones of one target a path crosses, the deepest rank
// counts (HitReceiver::ZoneRank); between zones of the same rank, the one whose centre the path
// passes nearest, the zone the shot was aimed at.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {
class GameObject;
}

namespace kits {

class HitReceiver;

// The target a receiver belongs to: its root object, or its topmost ancestor.
engine::GameObject* TargetOf(const HitReceiver& zone);

// Of `hits` (one path from `origin` along `dir`), the zone that counts for the target of
// `first`, which must carry a receiver; `first` itself when no other zone of it ranks higher.
const engine::RaycastHit& PickZone(const std::vector<engine::RaycastHit>& hits,
                                   const engine::RaycastHit& first, engine::Vector3 origin,
                                   engine::Vector3 dir);

// What a path strikes first, as it counts: the nearest hit when it is not a target, else the
// zone of that target that counts. Null when `hits` holds nothing.
const engine::RaycastHit* ZoneThatCounts(const std::vector<engine::RaycastHit>& hits,
                                         engine::Vector3 origin, engine::Vector3 dir);

}  // namespace kits
