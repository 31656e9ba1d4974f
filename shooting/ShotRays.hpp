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
// The last entry of an all-hits ray. The physics query gives its hits in no useful order, so
// they are taken in order of distance and kept to the first thing struck (the colliders of one
// scene root): the last is then the deepest zone of that target, the organ inside the body, and
// never a rock or another animal further along. Null when the list is empty.
const engine::RaycastHit* LastAlongRay(const std::vector<engine::RaycastHit>& hits);
// The struck collider's object, or null.
engine::GameObject* StruckObject(const engine::RaycastHit& hit);
// DoSlowotion of the time controller reached through bulletDetector.instance (nothing when the
// scene has none).
void Slowotion(float timeValue, float duration);

}  // namespace shot
