// Baked navigation meshes: a file gives back the mesh it was made from, is taken only for the
// geometry it was baked from, and a damaged one is refused with a reason, never read past.
#include <gtest/gtest.h>

#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMeshBuilder.hpp"
#include "engine/nav/NavMeshFile.hpp"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A field with a wall across the middle (a path must go round it).
NavGeometry Field() {
    // The matrices are the identity, so centres and sizes are in world units: ground with its top
    // at y = 0, and a wall over x -0.5 to 0.5 and z -6 to 6.
    NavGeometry g;
    g.AddBox(Matrix4x4(1.f), {0, -0.5f, 0}, {40, 1, 40});
    g.AddBox(Matrix4x4(1.f), {0, 1.5f, 0}, {1, 3, 12});
    return g;
}

float PathLength(const NavMeshPath& path) {
    float length = 0.f;
    // Starts at the second corner, so a path with no corners or just one has length 0.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        length += glm::distance(path.corners[i - 1], path.corners[i]);
    return length;
}

class NavMeshFileTest : public ::testing::Test {
  protected:
    // The test's name is part of the file name, so tests of this fixture that run side by side do
    // not write over each other's file.
    fs::path file_ =
        fs::temp_directory_path() /
        ("longshot-navfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".navmesh");
    NavMeshBuildSettings settings_;
    NavGeometry geometry_ = Field();
    // Members are initialised in the order they are declared, so this has to stay below settings_
    // and geometry_, which it reads.
    std::uint64_t fingerprint_ = NavFingerprint(geometry_, settings_);

    // Removing a file that does not exist is no error, so this also holds for a test that ended
    // before saving.
    void TearDown() override { fs::remove(file_); }
    std::vector<char> Bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Truncating matters when the new content is shorter, as no old bytes may remain behind it.
    // The stream is a temporary, so the file is closed, and its data written out, before the
    // function returns.
    void Write(const std::vector<char>& bytes) const {
        std::ofstream(file_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
};

TEST_F(NavMeshFileTest, ABakedMeshAnswersAsTheBuiltOne) {
    const auto built = BuildNavMesh(geometry_, settings_);
    // Two empty meshes would agree in all the comparisons below.
    ASSERT_GT(built->polygonCount(), 0);
    std::string error;
    ASSERT_TRUE(SaveNavMesh(*built, fingerprint_, file_, &error)) << error;
    std::string why;
    const auto loaded = LoadNavMesh(file_, fingerprint_, settings_, &why);
    ASSERT_TRUE(loaded) << why;
    EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
    EXPECT_EQ(loaded->tileCount(), built->tileCount());
    const NavMeshPath a = built->CalculatePath({-8, 0, 0}, {8, 0, 0});
    const NavMeshPath b = loaded->CalculatePath({-8, 0, 0}, {8, 0, 0});
    ASSERT_EQ(b.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(a.corners.size(), b.corners.size());
    EXPECT_NEAR(PathLength(a), PathLength(b), 1e-4f);
    // The same mesh makes the same file, byte for byte.
    const std::vector<char> first = Bytes();
    // Saves the loaded mesh over the same file, which is why the first bytes are read beforehand.
    // Anything lost or reordered in loading would show up as a difference here.
    ASSERT_TRUE(SaveNavMesh(*loaded, fingerprint_, file_));
    EXPECT_EQ(Bytes(), first);
}

TEST_F(NavMeshFileTest, OnlyTheGeometryAndSettingsItWasBakedFromTakeIt) {
    ASSERT_TRUE(SaveNavMesh(*BuildNavMesh(geometry_, settings_), fingerprint_, file_));
    NavGeometry moved = Field();
    // A shift of 0.001 in the first entry is enough: the fingerprint has to tell apart geometry
    // that is almost the same.
    moved.vertices[0] += 0.001f;
    NavMeshBuildSettings wider = settings_;
    wider.agentRadius = 0.6f;
    NavMeshBuildSettings moreThreads = settings_;
    moreThreads.threads = 3;  // changes nothing in the result
    EXPECT_NE(NavFingerprint(moved, settings_), fingerprint_);
    EXPECT_NE(NavFingerprint(geometry_, wider), fingerprint_);
    EXPECT_EQ(NavFingerprint(geometry_, moreThreads), fingerprint_);
    std::string why;
    // The file itself is whole, so the other fingerprint alone has to cause the refusal.
    EXPECT_FALSE(LoadNavMesh(file_, NavFingerprint(moved, settings_), settings_, &why));
    EXPECT_NE(why.find("baked from other geometry"), std::string::npos) << why;
    EXPECT_FALSE(LoadNavMesh(file_.string() + ".none", fingerprint_, settings_, &why));
    EXPECT_NE(why.find("no baked mesh"), std::string::npos) << why;
}

TEST_F(NavMeshFileTest, DamagedFilesAreRefusedWithTheReason) {
    ASSERT_TRUE(SaveNavMesh(*BuildNavMesh(geometry_, settings_), fingerprint_, file_));
    const std::vector<char> good = Bytes();
    // magic, fingerprint, mesh parameters, tile count, then the first tile's size and header.
    const std::size_t params = 8 + 8, count = params + sizeof(dtNavMeshParams);
    const std::size_t tile = count + 4 + 4;
    // Copies bytes instead of writing through an int pointer, since nothing in a char buffer
    // promises the alignment of an int.
    auto setInt = [](std::vector<char>& b, std::size_t at, int value) {
        std::memcpy(b.data() + at, &value, sizeof value);
    };
    struct Case {
        std::string damage;
        std::function<void(std::vector<char>&)> apply;
        std::string reason;
    };
    // The cases run roughly from the front of the file to its end, each with a part of the message
    // expected. The size of 1 << 28 claims 268435456 bytes, far more than the file has left, so it
    // counts as cut short just like a file that really ends early.
    const Case cases[] = {
        {"empty", [](std::vector<char>& b) { b.clear(); }, "not a baked navigation mesh"},
        {"other magic", [](std::vector<char>& b) { b[0] = 'X'; }, "not a baked navigation mesh"},
        {"cut in the parameters", [&](std::vector<char>& b) { b.resize(params + 3); }, "cut short"},
        {"more tiles than the mesh holds", [&](std::vector<char>& b) { setInt(b, count, 1 << 30); },
         "bad mesh parameters"},
        {"cut inside a tile", [&](std::vector<char>& b) { b.resize(tile + 40); }, "cut short"},
        {"a tile size past the end", [&](std::vector<char>& b) { setInt(b, count + 4, 1 << 28); },
         "cut short"},
        {"a tile of another format",
         [&](std::vector<char>& b) { setInt(b, tile + offsetof(dtMeshHeader, magic), 7); },
         "damaged"},
        {"a header claiming more polygons than the tile holds",
         [&](std::vector<char>& b) { setInt(b, tile + offsetof(dtMeshHeader, polyCount), 100000); },
         "damaged"},
        {"a polygon naming a vertex the tile lacks",
         [&](std::vector<char>& b) {
             // A Detour tile holds its header, then the vertices at three floats (12 bytes) each,
             // then the polygons, with each part rounded up to 4 bytes. With a 100-byte header and
             // 10 vertices the first polygon would start 100 + 120 = 220 bytes into the tile.
             const std::size_t header = (sizeof(dtMeshHeader) + 3) & ~std::size_t(3);
             int verts = 0;
             std::memcpy(&verts, b.data() + tile + offsetof(dtMeshHeader, vertCount), 4);
             const std::size_t poly = tile + header + ((12 * std::size_t(verts) + 3) & ~3u);
             const unsigned short bad = 60000;
             // Overwrites the first vertex index of the first polygon. The sizes and counts in the
             // header still agree, so the damage shows only when the indices themselves are
             // checked.
             std::memcpy(b.data() + poly + offsetof(dtPoly, verts), &bad, sizeof bad);
         },
         "damaged"},
        {"bytes after the last tile", [](std::vector<char>& b) { b.push_back(0); },
         "data after the last tile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Each case starts from the good bytes, so the damage does not add up and the reason given
        // belongs to this case alone.
        std::vector<char> bytes = good;
        c.apply(bytes);
        Write(bytes);
        std::string why;
        // The fingerprint passed is the right one, so a refusal for other geometry cannot hide the
        // damage being tested.
        EXPECT_FALSE(LoadNavMesh(file_, fingerprint_, settings_, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The reason has to stay on a single line.
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
}

}  // namespace
