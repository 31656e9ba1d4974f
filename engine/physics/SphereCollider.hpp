#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A ball of `radius` around `center` (local space); the largest scale axis scales the radius.
class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(ShapeKind::Sphere) {}
    Vector3 center{0.0f};
    float radius = 0.5f;

    ColliderShape BuildShape(PhysicsWorld& world, Vector3 lossyScale) const override;
    void ShapeParams(std::vector<float>& out) const override;
    bool SameShapeParams(std::span<const float> built) const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
