#include "engine/nav/NavGeometry.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/TerrainCollider.hpp"

namespace engine {

namespace {
Vector3 Apply(const Matrix4x4& m, Vector3 p) {
    return Vector3(m * Vector4(p, 1.0f));
}
}  // namespace

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
    const int base = vertexCount();
    for (Vector3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::AddBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size) {
    const int base = vertexCount();
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        const Vector3 w = Apply(localToWorld, center + corner);
        vertices.insert(vertices.end(), {w.x, w.y, w.z});
    }
    // Two triangles per face; corner bits are x=1, y=2, z=4.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) {
        triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
        triangles.insert(triangles.end(), {base + f[0], base + f[2], base + f[3]});
    }
}

void NavGeometry::AddMesh(const Matrix4x4& localToWorld, const std::vector<Vector3>& localVertices,
                          const std::vector<int>& localTriangles) {
    const int base = vertexCount();
    const int count = static_cast<int>(localVertices.size());
    vertices.reserve(vertices.size() + localVertices.size() * 3);
    for (Vector3 v : localVertices) {
        const Vector3 w = Apply(localToWorld, v);
        vertices.insert(vertices.end(), {w.x, w.y, w.z});
    }
    for (std::size_t i = 0; i + 2 < localTriangles.size(); i += 3) {
        const int a = localTriangles[i], b = localTriangles[i + 1], c = localTriangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        triangles.insert(triangles.end(), {base + a, base + b, base + c});
    }
}

void NavGeometry::AddHeightGrid(const Matrix4x4& localToWorld, int columns, int rows, float sizeX,
                                float sizeZ, const std::vector<float>& heights) {
    if (columns < 2 || rows < 2) return;
    const bool flat = heights.size() != static_cast<std::size_t>(columns) * rows;
    const int base = vertexCount();
    vertices.reserve(vertices.size() + static_cast<std::size_t>(columns) * rows * 3);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float y = flat ? 0.0f : heights[static_cast<std::size_t>(r) * columns + c];
            const Vector3 w =
                Apply(localToWorld, Vector3(sizeX * c / (columns - 1), y, sizeZ * r / (rows - 1)));
            vertices.insert(vertices.end(), {w.x, w.y, w.z});
        }
    }
    triangles.reserve(triangles.size() + static_cast<std::size_t>(columns - 1) * (rows - 1) * 6);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            const int i = base + r * columns + c;
            triangles.insert(triangles.end(), {i, i + columns, i + 1});
            triangles.insert(triangles.end(), {i + 1, i + columns, i + columns + 1});
        }
    }
}

namespace {
bool RidesSomething(const Collider& collider) {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (component->movesItsObject()) return true;
    return false;
}
}  // namespace

bool NavGeometry::IsStaticObstacle(const Collider& collider) {
    if (!collider.isActiveAndEnabled() || collider.isTrigger || collider.OwnsBody()) return false;
    // Things that move of themselves are not level geometry, even when their colliders count
    // as static to the physics: rigidbodies (looked up now, not as of the last physics sync),
    // walking characters, and the agents themselves, whose own boxes would otherwise cut a
    // hole in the ground where they stood when the mesh was built, and whatever rides a bone
    // of an animated model (an animal's head sways with its idle clip).
    return collider.GetComponentInParent<Rigidbody>() == nullptr && !RidesSomething(collider) &&
           collider.GetComponentInParent<CharacterController>() == nullptr &&
           collider.GetComponentInParent<NavMeshAgent>() == nullptr;
}

bool NavGeometry::AddCollider(const Collider& collider) {
    const Matrix4x4& m = collider.transform().localToWorldMatrix();
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AddBox(m, box->center, box->size);
        return true;
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        AddMesh(m, mesh->vertices, mesh->triangles);
        return true;
    }
    if (auto* terrain = dynamic_cast<const TerrainCollider*>(&collider)) {
        AddHeightGrid(m, std::max(terrain->resolutionX, 1) + 1,
                      std::max(terrain->resolutionZ, 1) + 1, terrain->sizeX, terrain->sizeZ,
                      terrain->heights);
        return true;
    }
    return false;
}

namespace {
// Depth first in scene order, so the same level always gives the same geometry in the same
// order (the baked file's fingerprint hashes it): the engine's object list is ordered by when
// slots were freed and reused, which differs after a scene has been loaded over another.
void AddObstacles(NavGeometry& geometry, const Transform& t, std::uint32_t layerMask) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if ((layerMask & (1u << (go.layer & 31))) != 0)
        for (const auto& component : go.components())
            if (auto* c = dynamic_cast<const Collider*>(component.get()))
                if (NavGeometry::IsStaticObstacle(*c)) geometry.AddCollider(*c);
    for (int i = 0; i < t.childCount(); ++i) AddObstacles(geometry, *t.GetChild(i), layerMask);
}
}  // namespace

NavGeometry NavGeometry::FromScene(std::int32_t layerMask) {
    NavGeometry geometry;
    Engine* engine = Engine::Current();
    if (!engine) return geometry;
    std::vector<Scene*> scenes = engine->loadedScenes();
    scenes.push_back(&engine->persistentScene());
    for (const Scene* scene : scenes)
        for (const GameObject* root : scene->roots())
            AddObstacles(geometry, root->transform(), static_cast<std::uint32_t>(layerMask));
    return geometry;
}

}  // namespace engine
