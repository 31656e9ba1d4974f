/*
 * Builds a sphere from the radius and centre under the object's scale, and lists the values that
 * define it.
 */
#include "engine/physics/SphereCollider.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

ColliderShape SphereCollider::BuildShape(PhysicsWorld& world, Vector3 lossyScale) const {
    // Only the radius drops the sign: scale (1, -3, 2) turns 0.5 into 1.5, while the centre is
    // mirrored.
    const Vector3 s = glm::abs(lossyScale);
    return {world.CreateSphere(radius * std::max({s.x, s.y, s.z})), Pose{center * lossyScale}};
}

void SphereCollider::ShapeParams(std::vector<float>& out) const {
    out = {center.x, center.y, center.z, radius};
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

}  // namespace engine
