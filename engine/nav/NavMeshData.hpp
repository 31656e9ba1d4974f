#pragma once
// A built navigation mesh (Detour tiles) and the queries on it. Made by BuildNavMesh; the
// navigation system keeps the one of the running scene. Not thread-safe: one query object is
// shared by every call.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.hpp"
#include "engine/nav/NavMeshSettings.hpp"
#include "engine/nav/NavMeshTypes.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

using NavPolyRef = unsigned int;  // Detour's dtPolyRef (32-bit build of the library)

class NavMeshData {
  public:
    // Takes ownership of a navigation mesh with its tiles added.
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    const NavMeshBuildSettings& settings() const { return settings_; }
    int tileCount() const;
    int polygonCount() const;
    bool empty() const { return polygonCount() == 0; }

    // The nearest point of the mesh within `maxDistance` of `point`.
    std::optional<NavMeshHit> SamplePosition(Vector3 point, float maxDistance) const;
    // The straightened path between the points nearest `from` and `to` (searched within
    // kEndpointSearch of each).
    NavMeshPath CalculatePath(Vector3 from, Vector3 to) const;
    // Walks a straight line along the mesh from the point nearest `from` toward `to`; the
    // first boundary edge crossed, or nothing when the line stays on the mesh.
    std::optional<NavMeshHit> Raycast(Vector3 from, Vector3 to) const;

    // How far around an end point of a path or a destination the mesh is looked for (half
    // sizes of a box): a little to the sides, more up and down so that a point held at chest
    // height or a pivot on uneven ground still finds the ground under it.
    static constexpr Vector3 kEndpointSearch{2.0f, 4.0f, 2.0f};

    // Recast rounds surfaces up to its voxel grid, so the polygons float from 0 to one cell
    // height above the ground. Points handed out are lowered by half a cell, which leaves them
    // within half a cell of the true surface either way.
    float heightBias() const { return settings_.cellHeight * 0.5f; }
    Vector3 ToWorld(Vector3 meshPoint) const { return meshPoint - Vector3(0, heightBias(), 0); }
    Vector3 ToMesh(Vector3 worldPoint) const { return worldPoint + Vector3(0, heightBias(), 0); }

    // --- For agents.
    struct Location {
        NavPolyRef polygon = 0;
        Vector3 point{0.0f};  // on the polygon, in mesh space (see ToWorld)
    };
    // The polygon nearest a world point, searched within a box of the given half sizes.
    std::optional<Location> FindNearest(Vector3 point, Vector3 halfExtents) const;
    dtNavMesh& mesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }

  private:
    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    std::unique_ptr<dtQueryFilter> filter_;
    NavMeshBuildSettings settings_;
};

}  // namespace engine
