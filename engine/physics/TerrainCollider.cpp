/*
 * Fills a grid of ground heights from a function, interpolates between its samples and turns it
 * into a height field for the physics world. Each step derives the same row-by-row layout from the
 * resolution, with at least one cell per axis. When heights has a size that does not fit this
 * grid, both readers fall back to height 0.
 */
#include "engine/physics/TerrainCollider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

void TerrainCollider::SetHeights(const std::function<float(float, float)>& height) {
    // One more sample than cells; the minimum of 2 keeps the divisions by cols - 1 and rows - 1
    // from being by zero.
    const int cols = std::max(resolutionX, 1) + 1;
    const int rows = std::max(resolutionZ, 1) + 1;
    heights.resize(static_cast<std::size_t>(cols) * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            heights[r * cols + c] = height(sizeX * c / (cols - 1), sizeZ * r / (rows - 1));
    ++version_;
}

float TerrainCollider::SampleHeight(float x, float z) const {
    const int cols = std::max(resolutionX, 1) + 1;
    const int rows = std::max(resolutionZ, 1) + 1;
    if (heights.size() != static_cast<std::size_t>(cols) * rows) return 0.0f;
    const float fx = Mathf::Clamp(x / sizeX, 0.0f, 1.0f) * (cols - 1);
    const float fz = Mathf::Clamp(z / sizeZ, 0.0f, 1.0f) * (rows - 1);
    // The far edge belongs to the last cell: at x = sizeX with 65 columns, fx is 64, c stays 63
    // and tx is 1, so h(c + 1, r) remains inside the row.
    const int c = std::min(static_cast<int>(fx), cols - 2);
    const int r = std::min(static_cast<int>(fz), rows - 2);
    const float tx = fx - c, tz = fz - r;
    auto h = [&](int cc, int rr) { return heights[rr * cols + cc]; };
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(h(c, r), h(c + 1, r), tx),
                                Mathf::LerpUnclamped(h(c, r + 1), h(c + 1, r + 1), tx), tz);
}

ColliderShape TerrainCollider::BuildShape(PhysicsWorld& world, Vector3 lossyScale) const {
    const int cols = std::max(resolutionX, 1) + 1;
    const int rows = std::max(resolutionZ, 1) + 1;
    std::vector<float> grid(static_cast<std::size_t>(cols) * rows, 0.0f);
    if (heights.size() == grid.size()) {
        for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = heights[i] * lossyScale.y;
    } else if (!heights.empty()) {
        LogError("TerrainCollider on '{}': {} heights for a {} x {} grid; using flat ground",
                 gameObject().name, heights.size(), cols, rows);
    }
    // Spacing drops the sign of the scale, so a negative X or Z does not mirror the ground, while
    // a negative Y does turn the heights over.
    const float dx = sizeX / (cols - 1) * std::abs(lossyScale.x);
    const float dz = sizeZ / (rows - 1) * std::abs(lossyScale.z);
    return {world.CreateHeightField(cols, rows, grid, dx, dz), Pose{}};
}

void TerrainCollider::ShapeParams(std::vector<float>& out) const {
    // The heights themselves are not listed: an edit in place keeps the size, so only version_
    // gives it away.
    out = {sizeX,
           sizeZ,
           static_cast<float>(resolutionX),
           static_cast<float>(resolutionZ),
           static_cast<float>(heights.size()),
           static_cast<float>(version_)};
}

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& t) {
    t.field("sizeX", &TerrainCollider::sizeX)
        .field("sizeZ", &TerrainCollider::sizeZ)
        .field("resolutionX", &TerrainCollider::resolutionX)
        .field("resolutionZ", &TerrainCollider::resolutionZ)
        .field("heights", &TerrainCollider::heights);
}

}  // namespace engine
