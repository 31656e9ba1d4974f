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
    // Inline: the physics sync calls it for every collider at every step.
    bool SameShapeParams(std::span<const float> built) const override {
        return built.size() == 6 && built[0] == center.x && built[1] == center.y &&
               built[2] == center.z && built[3] == radius && built[4] == height &&
               built[5] == static_cast<float>(direction);
    }
    static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
