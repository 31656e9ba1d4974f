/*
 * Derives bounds and normals from a mesh's arrays and checks that those arrays agree with each
 * other. The bounds are stored, not computed on demand, so they must be recalculated after
 * positions change. Recalculating normals also marks the mesh changed, while recalculating bounds
 * does not.
 */
#include "engine/render/Mesh.hpp"

#include <fmt/format.h>

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) takes max.x, min.y, max.z.
        glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
        // Starting from the first corner keeps the default zero box, and so the origin, out of the
        // result.
        if (first) {
            out.min = out.max = p;
            first = false;
        } else {
            out.Encapsulate(p);
        }
    }
    return out;
}

SubMesh Mesh::submesh(std::size_t i) const {
    if (submeshes.empty()) return SubMesh{0, static_cast<std::uint32_t>(indices.size())};
    // An index past the end gives an empty range rather than reading outside the list.
    return i < submeshes.size() ? submeshes[i] : SubMesh{};
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    bounds.min = bounds.max = positions[0];
    for (const glm::vec3& p : positions) bounds.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Triangles with a bad index are skipped; Validate is what reports them.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised cross product: larger triangles weigh more.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Vertices that no triangle uses, or whose normals cancel out, cannot be normalised and
        // point up instead.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

std::string Mesh::Validate() const {
    std::size_t n = positions.size();
    auto check = [&](std::size_t size, const char* what) -> std::string {
        if (size != 0 && size != n)
            return fmt::format("mesh '{}': {} has {} entries for {} vertices", name, what, size, n);
        return {};
    };
    for (auto r : {check(normals.size(), "normals"), check(uvs.size(), "uvs"),
                   check(colors.size(), "colors"), check(joints.size(), "joints"),
                   check(weights.size(), "weights")}) {
        if (!r.empty()) return r;
    }
    if (indices.size() % 3 != 0)
        return fmt::format("mesh '{}': {} indices is not a whole number of triangles", name,
                           indices.size());
    for (std::uint32_t i : indices) {
        if (i >= n)
            return fmt::format("mesh '{}': index {} out of range ({} vertices)", name, i, n);
    }
    for (const SubMesh& s : submeshes) {
        // Widened before adding, so that with a 64-bit size_t two large 32-bit values cannot wrap
        // round and pass.
        if (std::size_t(s.indexStart) + s.indexCount > indices.size())
            return fmt::format("mesh '{}': submesh past the end of the index list", name);
    }
    return {};
}

}  // namespace engine
