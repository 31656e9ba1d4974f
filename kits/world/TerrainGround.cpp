/*
 * Treats the mesh its renderer draws as a regular height grid and serves it to physics and to code
 * that places things. ReadGrid recognises the grid and derives its size; Awake copies it into the
 * collider, while HeightAt and Extent read it afresh on each call and so need no earlier Awake. A
 * grid with columns 0 means none was found, and callers test that before they touch the mesh
 * pointer.
 */
#include "kits/world/TerrainGround.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/TerrainCollider.hpp"
#include "engine/render/Renderer.hpp"

namespace kits {

using engine::Vector2;
using engine::Vector3;

LONGSHOT_COMPONENT(TerrainGround, engine::Component)

void TerrainGround::Reflect(engine::TypeBuilder<TerrainGround>&) {}

TerrainGround::Grid TerrainGround::ReadGrid() const {
    Grid g;
    auto* renderer = GetComponent<engine::MeshRenderer>();
    const engine::Mesh* mesh = renderer ? renderer->drawnMesh() : nullptr;
    if (!mesh || mesh->positions.size() < 4) return g;
    const auto& p = mesh->positions;
    // A terrain mesh is laid out row by row along +Z, each row along +X from the origin.
    int columns = 1;
    while (columns < int(p.size()) && p[columns].z == p[0].z) ++columns;
    // The vertices must fill whole rows: 12 vertices of which the first 4 share a z make 4 columns
    // and 3 rows.
    if (columns < 2 || p.size() % columns != 0) return g;
    const int rows = int(p.size()) / columns;
    // HeightAt and Extent measure from local (0, 0), so a grid that starts elsewhere is refused.
    if (rows < 2 || p[0].x != 0.f || p[0].z != 0.f) return g;
    g.mesh = mesh;
    g.columns = columns;
    g.rows = rows;
    g.sizeX = p[columns - 1].x;
    g.sizeZ = p.back().z;
    return g;
}

void TerrainGround::Awake() {
    auto* collider = GetComponent<engine::TerrainCollider>();
    if (!collider) return;
    const Grid g = ReadGrid();
    if (g.columns == 0) {
        engine::LogError("TerrainGround on '{}': the renderer draws no terrain grid",
                         gameObject().name);
        return;
    }
    collider->sizeX = g.sizeX;
    collider->sizeZ = g.sizeZ;
    // Resolution counts cells, one fewer than the vertices: 5 columns make 4 cells.
    collider->resolutionX = g.columns - 1;
    collider->resolutionZ = g.rows - 1;
    collider->heights.resize(g.mesh->positions.size());
    for (std::size_t i = 0; i < g.mesh->positions.size(); ++i)
        collider->heights[i] = g.mesh->positions[i].y;
    collider->MarkChanged();
}

std::optional<float> TerrainGround::HeightAt(Vector3 world) const {
    const Grid g = ReadGrid();
    if (g.columns == 0) return std::nullopt;
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    const glm::vec4 local = toLocal * glm::vec4(world, 1.f);
    if (local.x < 0.f || local.z < 0.f || local.x > g.sizeX || local.z > g.sizeZ)
        return std::nullopt;
    const float fx = local.x / g.sizeX * float(g.columns - 1);
    const float fz = local.z / g.sizeZ * float(g.rows - 1);
    // On the far edge the index is held to the last cell: with 5 columns, fx 4 gives c 3 and tx 1,
    // so h(c + 1, r) stays within the row.
    const int c = std::min(int(fx), g.columns - 2), r = std::min(int(fz), g.rows - 2);
    const float tx = fx - float(c), tz = fz - float(r);
    auto h = [&](int cc, int rr) { return g.mesh->positions[std::size_t(rr) * g.columns + cc].y; };
    // The same two triangles per cell as the mesh, split along the b-c diagonal.
    const float a = h(c, r), b = h(c + 1, r), cz = h(c, r + 1), d = h(c + 1, r + 1);
    // Each triangle is interpolated from its own corner, a or d. With a 0, b 2, cz 4 and d 10, tx
    // = tz = 0.25 gives 1.5, and tx = tz = 0.75 gives 6.5.
    const float y = tx + tz <= 1.f ? a + (b - a) * tx + (cz - a) * tz
                                   : d + (cz - d) * (1.f - tx) + (b - d) * (1.f - tz);
    const glm::vec4 back = transform().localToWorldMatrix() * glm::vec4(local.x, y, local.z, 1.f);
    return back.y;
}

std::optional<std::pair<Vector2, Vector2>> TerrainGround::Extent() const {
    const Grid g = ReadGrid();
    if (g.columns == 0) return std::nullopt;
    const glm::mat4& m = transform().localToWorldMatrix();
    const glm::vec3 a = m * glm::vec4(0.f, 0.f, 0.f, 1.f);
    const glm::vec3 b = m * glm::vec4(g.sizeX, 0.f, g.sizeZ, 1.f);
    // A negative scale can swap the corners, so min and max are taken on each axis.
    return std::pair{Vector2(std::min(a.x, b.x), std::min(a.z, b.z)),
                     Vector2(std::max(a.x, b.x), std::max(a.z, b.z))};
}

}  // namespace kits
