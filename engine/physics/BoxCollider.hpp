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
    bool SameShapeParams(std::span<const float> built) const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
