#pragma once
// What the bullet's look-ahead components and the scope readout share: the target test, the
// layer masks of their rays and the way to the scene's time controller.
#include <vector>

#include "engine/physics/Physics.hpp"

namespace engine {
class GameObject;
}

namespace shot {

// Every layer except 2, 4, 26, 27 and 29 (the aiming ray's mask).
inline constexpr int kIgnoreWalkThru = -738197525;
// Every layer except 2 (the look-ahead rays).
inline constexpr int kAllButIgnoreRaycast = engine::Physics::DefaultRaycastLayers;

// A ray struck a target: a collider whose object carries a hit receiver.
bool IsTarget(const engine::RaycastHit& hit);
// What a path of `length` strikes, as the shot counts it: the first thing struck when it is not
// a target, else that target's zone that counts (kits::ZoneThatCounts): a path that goes on
// through an organ is that organ's shot, one through the head and no organ a head shot, any
// other a body shot; never a rock or another animal further along. The target's zones are
// sought with a short ray from just before it: a long all-hits ray reports near misses of small
// spheres as hits. False when the path strikes nothing.
bool ZoneAhead(engine::Vector3 from, engine::Vector3 dir, float length, int layerMask,
               engine::RaycastHit& out);
// The struck collider's object, or null.
engine::GameObject* StruckObject(const engine::RaycastHit& hit);
// DoSlowotion of the time controller reached through bulletDetector.instance (nothing when the
// scene has none).
void Slowotion(float timeValue, float duration);

}  // namespace shot
