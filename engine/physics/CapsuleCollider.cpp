/*
 * Builds the capsule's physics shape from its fields and world scale, and lists the numbers whose
 * change calls for a rebuild.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

ColliderShape CapsuleCollider::BuildShape(PhysicsWorld& world, Vector3 lossyScale) const {
    const Vector3 s = glm::abs(lossyScale);
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const float along = s[axis];
    // For direction 1 and scale (2, 3, 1), the height is multiplied by 3 and the radius by max(1,
    // 2) = 2.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The signed scale is used here, so a mirrored object mirrors the centre too.
    Pose offset{center * lossyScale};
    // Our capsules run along Y; turn them onto X or Z.
    if (axis == 0) offset.rotation = glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1));
    if (axis == 2) offset.rotation = glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0));
    return {world.CreateCapsule(radius * across, height * along), offset};
}

void CapsuleCollider::ShapeParams(std::vector<float>& out) const {
    // SameShapeParams compares by position, so both must keep this order.
    out = {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
