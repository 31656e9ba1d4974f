#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A static triangle mesh (three indices per triangle into `vertices`, local space). It never
// moves dynamically: under a non-kinematic Rigidbody it follows the body without colliding as
// part of it. Changing the arrays at run time needs SetMesh (or MarkMeshChanged).
class MeshCollider : public Collider {
  public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    void MarkMeshChanged() { ++meshVersion_; }

    ColliderShape BuildShape(PhysicsWorld& world, Vector3 lossyScale) const override;
    void ShapeParams(std::vector<float>& out) const override;
    bool IsConcave() const override { return true; }
    static void Reflect(TypeBuilder<MeshCollider>& t);

  private:
    int meshVersion_ = 0;
};

}  // namespace engine
