/*
 * Gives the physics world a box scaled from local centre and size.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

// Mirrored scales still give non-negative half extents: size 2, scale -3 gives 3.
ColliderShape BoxCollider::BuildShape(PhysicsWorld& world, Vector3 lossyScale) const {
    return {world.CreateBox(glm::abs(size * lossyScale) * 0.5f), Pose{center * lossyScale}};
}

// SameShapeParams compares these by index, so both must keep one order.
void BoxCollider::ShapeParams(std::vector<float>& out) const {
    out = {center.x, center.y, center.z, size.x, size.y, size.z};
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

}  // namespace engine
