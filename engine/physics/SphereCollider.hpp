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
    // Inline: the physics sync calls it for every collider at every step.
    bool SameShapeParams(std::span<const float> built) const override {
        return built.size() == 4 && built[0] == center.x && built[1] == center.y &&
               built[2] == center.z && built[3] == radius;
    }
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
