#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A capsule of `radius` and full `height` (caps included) along local axis `direction`
// (0 = X, 1 = Y, 2 = Z), centred on `center`.
class CapsuleCollider : public Collider {
  public:
    CapsuleCollider() : Collider(ShapeKind::Capsule) {}
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape BuildShape(PhysicsWorld& world, Vector3 lossyScale) const override;
    void ShapeParams(std::vector<float>& out) const override;
    bool SameShapeParams(std::span<const float> built) const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
