/*
 * Checks generated meshes by their geometry instead of against stored vertex lists. The closed
 * shapes are welded by position, tested edge by edge for holes and flipped triangles, and then
 * compared with their normals. Flat shapes and terrain are checked against known directions and
 * hand-computed grid points. The last tests cover the mesh itself: the faults Validate reports,
 * and the resource ids and release notices that tell subscribers a mesh is gone.
 */
#include "engine/render/MeshFactory.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace engine {
namespace {

// Welds vertices that share a position (UV seams, hard edges) so topology can be checked.
std::vector<std::uint32_t> WeldedIndices(const Mesh& mesh) {
    // Positions are rounded to a grid of 1/10000 unit, so tiny float differences at a seam still
    // give the same key.
    std::map<std::tuple<long, long, long>, std::uint32_t> ids;
    std::vector<std::uint32_t> remap(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        auto key =
            std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        // emplace leaves an existing entry alone, so a repeated position gets the id of its first
        // vertex, and a new one gets the next free number.
        remap[i] = ids.emplace(key, std::uint32_t(ids.size())).first->second;
    }
    std::vector<std::uint32_t> out;
    for (std::uint32_t i : mesh.indices) out.push_back(remap[i]);
    return out;
}

// Closed and consistently wound: every directed edge appears once and its reverse once.
std::string ClosedSurfaceProblem(const Mesh& mesh) {
    auto idx = WeldedIndices(mesh);
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            std::uint32_t a = idx[t + k], b = idx[t + (k + 1) % 3];
            // Checked after welding: a triangle at a pole whose corners differ only in UV would
            // collapse to a line here.
            if (a == b) return "degenerate triangle";
            ++edges[{a, b}];
        }
    }
    for (auto& [edge, count] : edges) {
        // Two triangles that run along an edge in the same direction are wound against each other,
        // or the surface overlaps there.
        if (count != 1) return "edge used twice in the same direction";
        // count is used because operator[] would insert the missing edge into the map being
        // walked.
        if (!edges.count({edge.second, edge.first})) return "open edge";
    }
    return {};
}

// The expected triangle count and bounds stand beside the mesh, so a new shape needs only a new
// row.
struct Primitive {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    std::size_t triangles;
    glm::vec3 boundsSize;
};

std::vector<Primitive> ClosedPrimitives() {
    // The counts follow from the segments. Capsule: 12 around, 4 rings per cap plus one band is 9,
    // two triangles per cell, less 24 at the poles: 192. Cylinder: 32 for the side and 16 for each
    // end. Cone: 16 for the side and 16 for the base.
    return {
        {"box", MeshFactory::Box({2, 3, 4}), 12, {2, 3, 4}},
        // 24 segments x 16 rings minus the collapsed pole triangles.
        {"sphere", MeshFactory::Sphere(0.5f, 24, 16), 24 * 16 * 2 - 2 * 24, {1, 1, 1}},
        {"capsule",
         MeshFactory::Capsule(0.5f, 2.0f, 12, 4),
         12 * (2 * 4 + 1) * 2 - 2 * 12,
         {1, 2, 1}},
        {"cylinder", MeshFactory::Cylinder(0.5f, 2.0f, 16), 16 * 4, {1, 2, 1}},
        {"cone", MeshFactory::Cone(0.5f, 1.0f, 16), 16 * 2, {1, 1, 1}},
    };
}

TEST(MeshFactory, PrimitivesAreClosedWithOutwardUnitNormals) {
    for (const Primitive& p : ClosedPrimitives()) {
        SCOPED_TRACE(p.name);
        const Mesh& mesh = *p.mesh;
        EXPECT_EQ(mesh.Validate(), "");
        EXPECT_EQ(mesh.triangleCount(), p.triangles);
        EXPECT_EQ(ClosedSurfaceProblem(mesh), "");
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mesh.bounds.size()[k], p.boundsSize[k], 1e-4f);
        // ASSERT and not EXPECT, because the loop below indexes the normals with position indices.
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
        for (const glm::vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Each triangle's winding agrees with its vertex normals and faces away from the
        // centre (all these shapes are convex around the origin).
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                      c = mesh.positions[mesh.indices[t + 2]];
            // The cross product points to the side the winding faces. Its length does not matter,
            // as only the sign of the dot products is tested.
            glm::vec3 face = glm::cross(b - a, c - a);
            glm::vec3 n = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                          mesh.normals[mesh.indices[t + 2]];
            ASSERT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3;
            ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(MeshFactory, FlatShapesFaceTheirSide) {
    // 10 along X and 6 along Z, centred on the origin, with 5 cells each way: x starts at -5 and z
    // ends at 3.
    auto plane = MeshFactory::Plane(10, 6, 5);
    EXPECT_EQ(plane->triangleCount(), 5u * 5u * 2u);
    EXPECT_NEAR(plane->bounds.min.x, -5.0f, 1e-5f);
    EXPECT_NEAR(plane->bounds.max.z, 3.0f, 1e-5f);
    auto quad = MeshFactory::Quad();
    EXPECT_EQ(quad->triangleCount(), 2u);
    struct Case {
        std::shared_ptr<Mesh> mesh;
        glm::vec3 facing;
    };
    for (const Case& c : {Case{plane, {0, 1, 0}}, Case{quad, {0, 0, -1}}}) {
        SCOPED_TRACE(c.mesh->name);
        const Mesh& m = *c.mesh;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            glm::vec3 face = glm::cross(m.positions[m.indices[t + 1]] - m.positions[m.indices[t]],
                                        m.positions[m.indices[t + 2]] - m.positions[m.indices[t]]);
            // 0.999 allows a tilt of about 2.5 degrees.
            EXPECT_GT(glm::dot(glm::normalize(face), c.facing), 0.999f);
        }
        for (const glm::vec3& n : m.normals) EXPECT_EQ(n, c.facing);
    }
}

TEST(MeshFactory, TerrainFollowsItsHeightFunction) {
    TerrainDesc desc;
    desc.sizeX = 40;
    desc.sizeZ = 20;
    desc.resolutionX = 8;
    desc.resolutionZ = 4;
    desc.uvTiling = 3;
    // A slope rising along X at 0.5 units per unit plus a bump.
    desc.height = [](float x, float z) { return 0.5f * x + (z == 10.0f ? 1.0f : 0.0f); };
    auto mesh = MeshFactory::Terrain(desc);
    // 8 by 4 cells need 9 by 5 grid points.
    ASSERT_EQ(mesh->vertexCount(), 9u * 5u);
    EXPECT_EQ(mesh->triangleCount(), 8u * 4u * 2u);
    EXPECT_EQ(mesh->Validate(), "");
    // Grid point (i=2, j=2) sits at x=10, z=10.
    const glm::vec3& p = mesh->positions[2 * 9 + 2];
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.z, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    EXPECT_EQ(mesh->uvs.back(), glm::vec2(3.0f, 3.0f));
    // On the plain slope (row j=0) normals lean against the rise: (-0.5, 1, 0) normalised.
    glm::vec3 n = mesh->normals[3];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    EXPECT_NEAR(n.x, -0.5f / std::sqrt(1.25f), 1e-4f);
    EXPECT_NEAR(n.z, 0.0f, 1e-5f);
    // The highest point is at the far X edge on the bump's row: 0.5 * 40 + 1.
    EXPECT_NEAR(mesh->bounds.max.y, 21.0f, 1e-4f);
}

TEST(MeshFactory, PrimitiveByContentName) {
    for (const char* name :
         {"box", "Cube", "sphere", "capsule", "cylinder", "cone", "plane", "quad"}) {
        auto mesh = MeshFactory::Primitive(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_GT(mesh->triangleCount(), 0u);
    }
    // An unknown name gives null, which leaves the error message to the caller.
    EXPECT_EQ(MeshFactory::Primitive("teapot"), nullptr);
}

TEST(Mesh, ValidateNamesTheFault) {
    Mesh mesh;
    mesh.name = "bad";
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.indices = {0, 1, 3};
    EXPECT_NE(mesh.Validate().find("index 3 out of range"), std::string::npos);
    mesh.indices = {0, 1, 2};
    // One normal for three positions: an attribute array must be as long as the positions.
    mesh.normals = {{0, 0, 1}};
    EXPECT_NE(mesh.Validate().find("normals"), std::string::npos);
    mesh.RecalculateNormals();
    EXPECT_EQ(mesh.Validate(), "");
    // The triangle runs from +X to +Y, and X cross Y is +Z.
    EXPECT_EQ(mesh.normals[0], glm::vec3(0, 0, 1));
}

TEST(Mesh, CopiesGetTheirOwnResourceIdAndDestructionIsAnnounced) {
    std::vector<ResourceId> released;
    int sub = SubscribeResourceReleases([&](ResourceId id) { released.push_back(id); });
    ResourceId first, copyId;
    {
        auto mesh = MeshFactory::Box();
        Mesh copy = *mesh;
        first = mesh->resourceId();
        copyId = copy.resourceId();
        EXPECT_NE(first, copyId);
        // The version has to grow when the vertex data changes, while the resource id stays the
        // same.
        std::uint32_t v = copy.version();
        copy.RecalculateNormals();
        EXPECT_GT(copy.version(), v);
    }
    // The callback holds a reference to the local list, so it must be gone before the test
    // returns.
    UnsubscribeResourceReleases(sub);
    // Locals are destroyed in reverse order, so the copy is released before the mesh it was made
    // from.
    EXPECT_EQ(released, (std::vector<ResourceId>{copyId, first}));
}

}  // namespace
}  // namespace engine
