/*
 * Builds vertex and index arrays for the primitives and the terrain grid. Round shapes sweep a
 * list of rings around Y, flat ones are made of rectangles, and both helpers append to the mesh,
 * so a shape can be put together from several calls. Parts that meet at a hard edge are added
 * separately, because sharing vertices would share normals. Each shape ends in Finish, which needs
 * the final positions to compute the bounds.
 */
#include "engine/render/MeshFactory.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/AsciiCase.hpp"

namespace engine {
namespace {

// One ring of a surface of revolution around Y: radius and height, the outward normal in the
// (radius, height) plane, and the texture v.
struct Ring {
    float radius;
    float y;
    glm::vec2 normal;
    float v;
};

// Adds a strip of rings (listed going up the outside of the profile) swept once around Y.
// Rings of radius zero are poles: the triangles that would collapse there are left out.
void AddLathe(Mesh& mesh, const std::vector<Ring>& rings, int segments) {
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // The first and last columns lie at the same place but carry u = 0 and u = 1; sharing them
    // would squeeze the whole texture backwards into the last segment.
    const std::uint32_t perRing = segments + 1;
    for (const Ring& ring : rings) {
        for (int i = 0; i <= segments; ++i) {
            float u = float(i) / float(segments);
            float angle = u * glm::two_pi<float>();
            float c = std::cos(angle), s = std::sin(angle);
            if (i == segments) c = 1.0f, s = 0.0f;  // close the seam exactly
            mesh.positions.emplace_back(ring.radius * c, ring.y, ring.radius * s);
            mesh.normals.push_back(
                glm::normalize(glm::vec3(ring.normal.x * c, ring.normal.y, ring.normal.x * s)));
            mesh.uvs.emplace_back(u, ring.v);
        }
    }
    for (std::size_t j = 0; j + 1 < rings.size(); ++j) {
        bool lowerPole = rings[j].radius == 0.0f;
        bool upperPole = rings[j + 1].radius == 0.0f;
        for (int i = 0; i < segments; ++i) {
            // With base 0 and 24 segments a ring has 25 vertices, so j = 1, i = 2 gives a = 27, b
            // = 28, c = 52, d = 53: a and b on the lower ring, c and d right above them.
            std::uint32_t a = base + std::uint32_t(j) * perRing + i, b = a + 1;
            std::uint32_t c = a + perRing, d = c + 1;
            // At a lower pole a and b coincide, at an upper one c and d do, so just the triangle
            // using both is dropped. The test is for exact zero, which callers must supply.
            if (!lowerPole) mesh.indices.insert(mesh.indices.end(), {a, c, b});
            if (!upperPole) mesh.indices.insert(mesh.indices.end(), {b, c, d});
        }
    }
}

// One flat rectangle facing n, spanned by u and v (u x v = n), as two triangles.
void AddFace(Mesh& mesh, glm::vec3 center, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // u and v are half edges, so the rectangle measures 2|u| by 2|v|. This corner order makes the
    // winding agree with n only while u x v points along n.
    const glm::vec3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv[i]);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    // Must come after the last change to positions. Plane passes its mesh through twice, and the
    // second pass replaces the terrain's name and its bounds from before the shift.
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<Ring> SphereRings(float radius, float centerY, float fromLat, float toLat, int count,
                              float v0, float v1) {
    std::vector<Ring> rings;
    // Makes count + 1 rings, both ends included, so count must be at least 1. A sphere with 16
    // rings steps 11.25 degrees from pole to pole.
    for (int k = 0; k <= count; ++k) {
        float t = float(k) / float(count);
        float lat = fromLat + (toLat - fromLat) * t;
        float r = radius * std::cos(lat);
        // The cosine of a rounded half pi is tiny but not zero, and AddLathe would then miss the
        // pole.
        if (std::abs(lat) >= glm::half_pi<float>() - 1e-6f) r = 0.0f;
        rings.push_back(Ring{r, centerY + radius * std::sin(lat),
                             glm::vec2(std::cos(lat), std::sin(lat)), v0 + (v1 - v0) * t});
    }
    return rings;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(glm::vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    glm::vec3 h = size * 0.5f;
    glm::vec3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
    // In each call the second and third vectors are ordered so that their cross product points out
    // of the box; swapping them would turn the face inside out.
    AddFace(*mesh, X, -Z, Y, {1, 0, 0});
    AddFace(*mesh, -X, Z, Y, {-1, 0, 0});
    AddFace(*mesh, Y, X, -Z, {0, 1, 0});
    AddFace(*mesh, -Y, X, Z, {0, -1, 0});
    AddFace(*mesh, Z, X, Y, {0, 0, 1});
    AddFace(*mesh, -Z, -X, Y, {0, 0, -1});
    return Finish(mesh, "box");
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    // Three segments are the fewest that enclose a volume, and two ring steps give pole, equator,
    // pole.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    AddLathe(*mesh,
             SphereRings(radius, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), rings, 0, 1),
             segments);
    return Finish(mesh, "sphere");
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments, int capRings) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Half the straight section. A height below 2 * radius gives 0, and the capsule becomes a
    // sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    float total = 2.0f * (half + radius);
    // Gives v in proportion to height: radius 0.5 and height 2 make half 0.5 and total 2, so the
    // caps take v 0..0.25 and 0.75..1.
    float vMid0 = radius / total, vMid1 = 1.0f - vMid0;
    auto rings = SphereRings(radius, -half, -glm::half_pi<float>(), 0.0f, capRings, 0.0f, vMid0);
    auto top = SphereRings(radius, half, 0.0f, glm::half_pi<float>(), capRings, vMid1, 1.0f);
    // The two equator rings are joined by the straight middle section.
    rings.insert(rings.end(), top.begin(), top.end());
    AddLathe(*mesh, rings, segments);
    return Finish(mesh, "capsule");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    glm::vec2 down(0, -1), out(1, 0), up(0, 1);
    // Three separate sweeps keep the rims sharp, as cap and side vertices have different normals.
    // The caps go from centre to rim below and from rim to centre above, which turns both outward.
    AddLathe(*mesh, {{0, -h, down, 0}, {radius, -h, down, 1}}, segments);
    AddLathe(*mesh, {{radius, -h, out, 0}, {radius, h, out, 1}}, segments);
    AddLathe(*mesh, {{radius, h, up, 0}, {0, h, up, 1}}, segments);
    return Finish(mesh, "cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Cone(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    // Perpendicular to the side, which runs along (-radius, height). Radius 0.5 and height 1 give
    // about (0.894, 0.447).
    glm::vec2 slant = glm::normalize(glm::vec2(height, radius));
    AddLathe(*mesh, {{0, -h, {0, -1}, 0}, {radius, -h, {0, -1}, 1}}, segments);
    AddLathe(*mesh, {{radius, -h, slant, 0}, {0, h, slant, 1}}, segments);
    return Finish(mesh, "cone");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int subdivisions) {
    TerrainDesc desc;
    desc.sizeX = width;
    desc.sizeZ = depth;
    desc.resolutionX = desc.resolutionZ = std::max(subdivisions, 1);
    desc.height = [](float, float) { return 0.0f; };
    auto mesh = Terrain(desc);
    // Centre it on the origin like the other primitives.
    for (glm::vec3& p : mesh->positions) p -= glm::vec3(width * 0.5f, 0.0f, depth * 0.5f);
    return Finish(mesh, "plane");
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    auto mesh = std::make_shared<Mesh>();
    AddFace(*mesh, glm::vec3(0.0f), {-width * 0.5f, 0, 0}, {0, height * 0.5f, 0}, {0, 0, -1});
    // Seen from the front (looking along +Z) u should grow to the viewer's right.
    for (glm::vec2& uv : mesh->uvs) uv.x = 1.0f - uv.x;
    return Finish(mesh, "quad");
}

std::shared_ptr<Mesh> MeshFactory::Terrain(const TerrainDesc& desc) {
    auto mesh = std::make_shared<Mesh>();
    int nx = std::max(desc.resolutionX, 1), nz = std::max(desc.resolutionZ, 1);
    float dx = desc.sizeX / float(nx), dz = desc.sizeZ / float(nz);
    // A missing height function means flat ground at 0.
    auto height = [&](float x, float z) { return desc.height ? desc.height(x, z) : 0.0f; };
    mesh->positions.reserve(std::size_t(nx + 1) * (nz + 1));
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            // The slope samples below reach one cell past the border, so the height function must
            // also answer for x from -dx to sizeX + dx, and likewise for z.
            float x = dx * float(i), z = dz * float(j);
            mesh->positions.emplace_back(x, height(x, z), z);
            // Central differences of the height function give the slope.
            float hx = (height(x + dx, z) - height(x - dx, z)) / (2.0f * dx);
            float hz = (height(x, z + dz) - height(x, z - dz)) / (2.0f * dz);
            // A surface y = h(x, z) has the normal (-hx, 1, -hz): a slope of 1 along X gives about
            // (-0.707, 0.707, 0).
            mesh->normals.push_back(glm::normalize(glm::vec3(-hx, 1.0f, -hz)));
            mesh->uvs.emplace_back(float(i) / float(nx) * desc.uvTiling,
                                   float(j) / float(nz) * desc.uvTiling);
        }
    }
    mesh->indices.reserve(std::size_t(nx) * nz * 6);
    const std::uint32_t row = nx + 1;
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            // With 64 cells along X a row has 65 vertices, so the cell i = 0, j = 1 uses a = 65, b
            // = 66, c = 130, d = 131.
            std::uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            // Counter-clockwise seen from above.
            mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
        }
    }
    return Finish(mesh, "terrain");
}

std::shared_ptr<Mesh> MeshFactory::Primitive(const std::string& rawName) {
    // Only case is ignored; spaces or other spellings give null. Each match builds a new mesh with
    // the default sizes, so the caller may edit it freely.
    const std::string name = AsciiLower(rawName);
    if (name == "box" || name == "cube") return Box();
    if (name == "sphere") return Sphere();
    if (name == "capsule") return Capsule();
    if (name == "cylinder") return Cylinder();
    if (name == "cone") return Cone();
    if (name == "plane") return Plane();
    if (name == "quad") return Quad();
    return nullptr;
}

}  // namespace engine
