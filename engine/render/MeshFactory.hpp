#pragma once
// Procedural meshes: the primitives content can name ("box", "sphere", ...) and the height-map
// terrain. Sizes default to one-unit primitives (sphere diameter 1, capsule and cylinder 2
// tall), Y up, centred on the origin; the plane and the terrain lie in XZ facing +Y.
#include "engine/render/Mesh.hpp"

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct TerrainDesc {
    // World size along X and Z; the terrain spans [0, sizeX] x [0, sizeZ] from its origin.
    float sizeX = 100.0f;
    float sizeZ = 100.0f;
    // Cells along each side; the grid has (resolution + 1)^2 vertices.
    int resolutionX = 64;
    int resolutionZ = 64;
    // Height at a local (x, z).
    std::function<float(float x, float z)> height;
    // UVs run 0..uvTiling across the terrain.
    float uvTiling = 1.0f;
};

class MeshFactory {
  public:
    static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // height is the total height, caps included (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                         int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                          int segments = 24);
    // Base at y = -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f,
                                       int subdivisions = 10);
    // A unit square in XY facing -Z (toward a viewer looking along +Z), UVs 0..1.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    static std::shared_ptr<Mesh> Terrain(const TerrainDesc& desc);

    // A primitive by the name content uses: "box"/"cube", "sphere", "capsule", "cylinder",
    // "cone", "plane", "quad". Null for other names.
    static std::shared_ptr<Mesh> Primitive(const std::string& name);
};

}  // namespace engine
