#pragma once
// The game's view of the navigation mesh of the running scenes:
//   if (auto hit = NavMesh::SamplePosition(point, 5.f)) agent->SetDestination(hit->position);
// Every call builds the mesh first when the scene has none yet. Without the navigation system
// installed they answer nothing.
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/nav/NavMeshTypes.hpp"

namespace engine {

struct NavMesh {
    // Builds the mesh again from the static colliders (after changing the level's geometry).
    // False when navigation is not installed.
    static bool Build();
    // The nearest point of the mesh within maxDistance of `point`.
    static std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance);
    // The path an agent would walk between the points of the mesh nearest `from` and `to`.
    static NavMeshPath CalculatePath(Vector3 from, Vector3 to);
    // The first mesh boundary a straight walk from `from` to `to` meets, if any.
    static std::optional<NavMeshHit> Raycast(Vector3 from, Vector3 to);
};

}  // namespace engine
