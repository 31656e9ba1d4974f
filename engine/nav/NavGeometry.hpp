#pragma once
// The triangles a navigation mesh is built from, in world space: the ground and the obstacles.
// Winding does not matter; a triangle is ground when it is no steeper than the agent's slope
// limit either way up.
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Collider;

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool empty() const { return triangles.empty(); }

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
    // A box of `size` around `center`, both local to `localToWorld`.
    void AddBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size);
    // Indexed local triangles; triangles naming a missing vertex are skipped.
    void AddMesh(const Matrix4x4& localToWorld, const std::vector<Vector3>& localVertices,
                 const std::vector<int>& localTriangles);
    // A height grid of `columns` x `rows` samples spanning [0, sizeX] x [0, sizeZ] locally,
    // heights[row * columns + column]; empty heights are flat ground.
    void AddHeightGrid(const Matrix4x4& localToWorld, int columns, int rows, float sizeX,
                       float sizeZ, const std::vector<float>& heights);

    // Whether the collider takes part in the static world: enabled on an active object, solid
    // (no trigger), and not on (or under) a rigidbody, a character controller or an agent.
    static bool IsStaticObstacle(const Collider& collider);
    // Adds the collider's shape (boxes, meshes and terrains; round shapes are left out, as
    // animals walk around rocks and trunks made of boxes and meshes). False when skipped.
    bool AddCollider(const Collider& collider);
    // Every static collider of the running scenes on the given layers.
    static NavGeometry FromScene(std::int32_t layerMask = -1);
};

}  // namespace engine
