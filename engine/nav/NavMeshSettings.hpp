#pragma once
// How the walkable surface is worked out from the world's static geometry: the size of the
// walking agent the mesh is made for, and the grain of the voxel grid it is measured on.
#include <cstdint>

namespace engine {

struct NavMeshBuildSettings {
    // The agent the mesh is made for.
    float agentRadius = 0.5f;     // walls and ledges are kept this far away
    float agentHeight = 2.0f;     // clearance needed under overhangs
    float agentMaxClimb = 0.4f;   // steps up to this height are walkable
    float agentMaxSlope = 45.0f;  // degrees

    // Voxel grid. Smaller cells follow the geometry closer but build slower.
    float cellSize = 0.3f;    // horizontal
    float cellHeight = 0.1f;  // vertical: heights on the mesh are up to a cell high
    int tileSize = 128;       // cells along one side of a tile (grown for very large worlds)

    // Polygon shaping.
    float maxEdgeLength = 12.0f;        // world units; long border edges are split
    float maxEdgeError = 1.3f;          // cells the outline may stray from the voxel border
    float minRegionSize = 8.0f;         // cells per side: smaller islands are dropped
    float mergeRegionSize = 20.0f;      // cells per side: smaller regions merge into neighbours
    float detailSampleDistance = 6.0f;  // cells between height samples of the detail mesh
    float detailSampleMaxError = 1.0f;  // cell heights the detail mesh may stray

    // Which layers' colliders count as ground and obstacles (bit i = layer i).
    std::int32_t layerMask = -1;
    // Worker threads for the tiles (0: one per hardware thread, at most 8).
    int threads = 0;
};

}  // namespace engine
