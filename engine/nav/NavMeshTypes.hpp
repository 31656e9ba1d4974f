#pragma once
// Plain answers of navigation queries; nothing here mentions Recast or Detour.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct NavMeshHit {
    Vector3 position{0.0f};  // on the mesh
    Vector3 normal{0.0f};    // Raycast: the normal of the boundary edge struck; otherwise up
    float distance = 0.0f;   // from the query point
};

enum class NavMeshPathStatus {
    PathComplete,  // ends at the requested point (as snapped onto the mesh)
    PathPartial,   // the point is not reachable; ends at the nearest reachable spot
    PathInvalid,   // no path: a start or end point is not near the mesh
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;  // start, turning points, end; empty when invalid
};

}  // namespace engine
