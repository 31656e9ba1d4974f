/*
 * Builds a triangle mesh shape from the component's arrays and tells the sync when they have
 * changed.
 */
#include "engine/physics/MeshCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // ShapeParams includes this count, so new arrays of the same sizes still cause a rebuild.
    ++meshVersion_;
}

ColliderShape MeshCollider::BuildShape(PhysicsWorld& world, Vector3 lossyScale) const {
    std::vector<glm::vec3> scaled;
    scaled.reserve(vertices.size());
    for (const Vector3& v : vertices) scaled.push_back(v * lossyScale);
    std::vector<std::uint32_t> indices;
    indices.reserve(triangles.size());
    for (int i : triangles) {
        // Checked before the cast, which would turn -1 into 4294967295. The empty shape returned
        // leaves the collider without a body.
        if (i < 0) {
            LogError("MeshCollider on '{}': negative triangle index {}", gameObject().name, i);
            return {};
        }
        indices.push_back(static_cast<std::uint32_t>(i));
    }
    const ShapeId shape = world.CreateTriangleMesh(scaled, indices);
    if (!shape) LogError("MeshCollider on '{}' has no usable mesh", gameObject().name);
    // The scale is already in the vertices, so the offset stays at identity.
    return {shape, Pose{}};
}

void MeshCollider::ShapeParams(std::vector<float>& out) const {
    // Comparing sizes and a counter avoids comparing whole arrays at each step.
    out = {static_cast<float>(vertices.size()), static_cast<float>(triangles.size()),
           static_cast<float>(meshVersion_)};
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
}

}  // namespace engine
