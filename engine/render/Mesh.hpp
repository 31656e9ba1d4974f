#pragma once
// CPU-side mesh: what a model file or the procedural factory produces and a backend uploads.
// The front of a triangle (a, b, c) is the side cross(b - a, c - a) points to: counter-clockwise
// seen from the front in right-handed terms, the same data the left-handed world and model
// importers use. The renderer culls backs whatever the handedness of the view.
#include "engine/render/GpuResource.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The bounds of this box after a transform (the box around the transformed corners).
    Bounds Transformed(const glm::mat4& m) const;
};

// A range of the index list drawn with one material (a renderer's materials[i] draws
// submesh i).
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

class Mesh : public GpuResource {
  public:
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // empty or one per position
    std::vector<glm::vec2> uvs;      // empty or one per position
    std::vector<glm::vec4> colors;   // empty (white) or one per position
    std::vector<std::uint32_t> indices;
    // Skinning: up to four bones per vertex. Empty when the mesh is not skinned.
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    // Bone bind poses (inverse bind matrices), one per bone, for skinned meshes.
    std::vector<glm::mat4> bindPoses;
    // Empty means one submesh covering every index.
    std::vector<SubMesh> submeshes;
    Bounds bounds;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    SubMesh submesh(std::size_t i) const;
    bool skinned() const { return !joints.empty() && joints.size() == positions.size(); }

    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();
    // Empty when the data is consistent, else what is wrong (attribute sizes, index range).
    std::string Validate() const;
};

}  // namespace engine
