#pragma once
#include <functional>

#include "engine/physics/Collider.hpp"

namespace engine {

// Ground from a height grid, laid out like the terrain mesh: it spans [0, sizeX] x [0, sizeZ]
// from its object's origin in `resolutionX` x `resolutionZ` cells, and `heights` holds
// (resolutionX + 1) * (resolutionZ + 1) local heights, row by row along +Z, each row along +X.
// Empty heights mean flat ground. Changing it at run time needs SetHeights (or MarkChanged).
class TerrainCollider : public Collider {
  public:
    float sizeX = 100.0f;
    float sizeZ = 100.0f;
    int resolutionX = 64;
    int resolutionZ = 64;
    std::vector<float> heights;

    // Samples `height(x, z)` (local units) at every grid point.
    void SetHeights(const std::function<float(float x, float z)>& height);
    void MarkChanged() { ++version_; }
    // The height of the grid at a local (x, z), interpolated across the cell.
    float SampleHeight(float x, float z) const;

    ColliderShape BuildShape(PhysicsWorld& world, Vector3 lossyScale) const override;
    void ShapeParams(std::vector<float>& out) const override;
    bool IsConcave() const override { return true; }
    static void Reflect(TypeBuilder<TerrainCollider>& t);

  private:
    int version_ = 0;
};

}  // namespace engine
