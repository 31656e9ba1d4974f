#pragma once
// Recast voxelises the static geometry tile by tile (in parallel) into walkable polygons, and
// Detour joins the tiles into one navigation mesh.
#include <memory>

#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMeshData.hpp"
#include "engine/nav/NavMeshSettings.hpp"

namespace engine {

struct NavMeshBuildStats {
    int triangles = 0;  // input
    int tiles = 0;      // tiles holding polygons
    int polygons = 0;
    int tileSize = 0;  // cells, after growing it for a large world
    int failedTiles = 0;
};

// Never null: geometry with nothing walkable gives an empty mesh that answers every query
// with nothing.
std::unique_ptr<NavMeshData> BuildNavMesh(const NavGeometry& geometry,
                                          const NavMeshBuildSettings& settings,
                                          NavMeshBuildStats* stats = nullptr);

}  // namespace engine
