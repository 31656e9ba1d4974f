#pragma once
#include "engine/physics/Collider.hpp"

namespace engine {

// A box of `size`, centred on `center` in the object's local space.
class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    Vector3 center{0.0f};
    Vector3 size{1.0f};

    ColliderShape BuildShape(PhysicsWorld& world, Vector3 lossyScale) const override;
    void ShapeParams(std::vector<float>& out) const override;
    // Inline: the physics sync calls it for every collider at every step.
    bool SameShapeParams(std::span<const float> built) const override {
        return built.size() == 6 && built[0] == center.x && built[1] == center.y &&
               built[2] == center.z && built[3] == size.x && built[4] == size.y &&
               built[5] == size.z;
    }
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
