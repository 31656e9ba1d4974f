/*
 * Stores a navigation mesh on disk and reads it back only if it belongs to the current geometry
 * and settings. NavFingerprint hashes those inputs, SaveNavMesh writes the hash in front of the
 * mesh parameters and tiles, and LoadNavMesh compares it before building anything. The reader then
 * checks each tile with TileIsSound before Detour gets it. Values are written as raw memory, so
 * the field order and types in saving and loading must change together, and a file suits only
 * builds with the same layout.
 */
#include "engine/nav/NavMeshFile.hpp"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "engine/nav/NavGeometry.hpp"

namespace engine {

namespace {

// Eight bytes without a terminator, so sizeof is the exact length to write and compare.
constexpr char kMagic[8] = {'L', 'S', 'N', 'A', 'V', 'M', 'S', '1'};

// FNV-1a, 64 bits.
struct Hash {
    // Carries over from one Add to the next, so the order of the calls is part of the result.
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    // Hashes the object's raw bytes. A type with padding would bring in indeterminate bytes and
    // make the hash unstable.
    template <typename T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

// A cursor over the loaded file. `at` never passes the end, so the subtraction in Read cannot wrap
// around; a read that does not fit returns false and moves nothing.
struct Reader {
    const std::vector<char>& bytes;
    std::size_t at = 0;
    bool Read(void* out, std::size_t size) {
        if (size > bytes.size() - at) return false;
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    }
    template <typename T>
    bool Read(T& out) {
        return Read(&out, sizeof out);
    }
};

// Rounds up to a multiple of 4, as Detour does for each section of a tile: 13 becomes 16, 16
// stays.
std::int64_t Align4(std::int64_t n) {
    return (n + 3) & ~std::int64_t(3);
}

// Whether a tile's data is whole and its indices stay inside it, so that Detour (which trusts
// the header) never reads outside it.
bool TileIsSound(const unsigned char* data, std::int64_t size) {
    if (size < std::int64_t(sizeof(dtMeshHeader))) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    // Negative or huge counts go first; with at most 16777216 of each, the 64-bit section sizes
    // below cannot overflow.
    const int counts[] = {h.polyCount,       h.vertCount,       h.maxLinkCount,
                          h.detailMeshCount, h.detailVertCount, h.detailTriCount,
                          h.bvNodeCount,     h.offMeshConCount, h.offMeshBase};
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // The detail loop below reads the polygon with the same index, so there may not be more detail
    // meshes than polygons.
    if (h.detailMeshCount > h.polyCount || h.offMeshConCount > h.polyCount) return false;
    // Sections in the order Detour lays them out in a tile. The offsets used below are sums of
    // these sizes, so neither the order nor the rounding may differ from Detour's.
    const std::int64_t header = Align4(sizeof(dtMeshHeader));
    const std::int64_t verts = Align4(std::int64_t(sizeof(float)) * 3 * h.vertCount);
    const std::int64_t polys = Align4(std::int64_t(sizeof(dtPoly)) * h.polyCount);
    const std::int64_t links = Align4(std::int64_t(sizeof(dtLink)) * h.maxLinkCount);
    const std::int64_t details = Align4(std::int64_t(sizeof(dtPolyDetail)) * h.detailMeshCount);
    const std::int64_t detailVerts = Align4(std::int64_t(sizeof(float)) * 3 * h.detailVertCount);
    const std::int64_t detailTris = Align4(std::int64_t(4) * h.detailTriCount);
    const std::int64_t bv = Align4(std::int64_t(sizeof(dtBVNode)) * h.bvNodeCount);
    const std::int64_t offMesh =
        Align4(std::int64_t(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    if (header + verts + polys + links + details + detailVerts + detailTris + bv + offMesh > size)
        return false;
    const unsigned char* p = data + header + verts;
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, p + std::size_t(i) * sizeof(dtPoly), sizeof poly);
        // Has to come before the loop, since verts and neis hold just DT_VERTS_PER_POLYGON
        // entries.
        if (poly.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return false;
            const unsigned short n = poly.neis[j];
            // Neighbours are numbered from 1, with 0 for none, so n equal to polyCount is still
            // valid. With DT_EXT_LINK set, the value names a tile side rather than a polygon.
            if (!(n & DT_EXT_LINK) && n > h.polyCount) return false;
        }
    }
    p += polys + links;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail d;
        std::memcpy(&d, p + std::size_t(i) * sizeof(dtPolyDetail), sizeof d);
        if (std::int64_t(d.vertBase) + d.vertCount > h.detailVertCount ||
            std::int64_t(d.triBase) + d.triCount > h.detailTriCount)
            return false;
        dtPoly poly;
        std::memcpy(&poly, data + header + verts + std::size_t(i) * sizeof(dtPoly), sizeof poly);
        const unsigned char* tris = data + header + verts + polys + links + details + detailVerts;
        // Detail triangles take 4 bytes, three indices and a flag byte. Indices below the
        // polygon's vertCount mean its own corners and the rest its extra detail vertices: with 4
        // corners and 3 extras, 0 to 6 are allowed.
        for (unsigned t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(d.triBase + t) * 4 + k] >= poly.vertCount + d.vertCount) return false;
    }
    p += details + detailVerts + detailTris;
    // For an inner node, i - node.i is where a search resumes after skipping: node 2 holding -5
    // goes on at 7. Landing exactly on bvNodeCount is fine, as it ends the walk.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, p + std::size_t(i) * sizeof(dtBVNode), sizeof node);
        // A leaf names a polygon; an inner node's negative index skips its subtree.
        if (node.i >= 0 ? node.i >= h.polyCount : i - node.i > h.bvNodeCount) return false;
    }
    p += bv;
    for (int i = 0; i < h.offMeshConCount; ++i) {
        dtOffMeshConnection c;
        std::memcpy(&c, p + std::size_t(i) * sizeof(dtOffMeshConnection), sizeof c);
        if (c.poly >= h.polyCount) return false;
    }
    return true;
}

}  // namespace

// LoadNavMesh rejects a file whose stored value differs from this one. A new setting that affects
// the mesh must be hashed here too, or meshes baked with its old value would still be accepted.
std::uint64_t NavFingerprint(const NavGeometry& geometry, const NavMeshBuildSettings& s) {
    Hash h;
    // Putting each length before its data keeps the boundary between the two arrays part of the
    // hash.
    h.Add(std::uint64_t(geometry.vertices.size()));
    h.Add(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
    h.Add(std::uint64_t(geometry.triangles.size()));
    h.Add(geometry.triangles.data(), geometry.triangles.size() * sizeof(int));
    // Every setting but the thread count, which does not change the result.
    const float numbers[] = {
        s.agentRadius,   s.agentHeight,     s.agentMaxClimb,        s.agentMaxSlope,
        s.cellSize,      s.cellHeight,      s.maxEdgeLength,        s.maxEdgeError,
        s.minRegionSize, s.mergeRegionSize, s.detailSampleDistance, s.detailSampleMaxError};
    h.Add(numbers, sizeof numbers);
    h.Add(s.tileSize);
    h.Add(s.layerMask);
    return h.value;
}

bool SaveNavMesh(const NavMeshData& data, std::uint64_t fingerprint,
                 const std::filesystem::path& file, std::string* error) {
    const dtNavMesh& mesh = data.mesh();
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header && tile->data && tile->dataSize > 0) tiles.push_back(tile);
    }
    // Grid order, so the same mesh always makes the same file.
    std::sort(tiles.begin(), tiles.end(), [](const dtMeshTile* a, const dtMeshTile* b) {
        const dtMeshHeader &x = *a->header, &y = *b->header;
        return std::tie(x.y, x.x, x.layer) < std::tie(y.y, y.x, y.layer);
    });
    // The error is not looked at here: if the folder is missing, opening the file below fails and
    // reports it.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Writing beside the target and renaming at the end leaves an existing file intact when
    // writing fails partway.
    const std::filesystem::path temp = file.string() + ".part";
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            if (error) *error = "cannot write " + temp.string();
            return false;
        }
        const dtNavMeshParams& params = *mesh.getParams();
        const std::uint32_t count = static_cast<std::uint32_t>(tiles.size());
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&fingerprint), sizeof fingerprint);
        out.write(reinterpret_cast<const char*>(&params), sizeof params);
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        for (const dtMeshTile* tile : tiles) {
            const std::int32_t size = tile->dataSize;
            out.write(reinterpret_cast<const char*>(&size), sizeof size);
            out.write(reinterpret_cast<const char*>(tile->data), size);
        }
        if (!out) {
            if (error) *error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::unique_ptr<NavMeshData> LoadNavMesh(const std::filesystem::path& file,
                                         std::uint64_t fingerprint,
                                         const NavMeshBuildSettings& settings, std::string* why) {
    // Callers may pass no `why`; they still get null.
    auto fail = [why](std::string reason) -> std::unique_ptr<NavMeshData> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("no baked mesh " + file.string());
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    Reader r{bytes};
    char magic[sizeof kMagic];
    std::uint64_t baked = 0;
    dtNavMeshParams params{};
    std::uint32_t count = 0;
    if (!r.Read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return fail(file.string() + ": not a baked navigation mesh");
    if (!r.Read(baked) || !r.Read(params) || !r.Read(count))
        return fail(file.string() + ": cut short");
    // Tested before the parameters are used, so a stale file is turned away without creating a
    // mesh.
    if (baked != fingerprint) return fail(file.string() + ": baked from other geometry");
    // The negated comparisons also refuse NaN tile sizes.
    if (params.maxTiles <= 0 || params.maxPolys <= 0 || count > std::uint32_t(params.maxTiles) ||
        !(params.tileWidth > 0) || !(params.tileHeight > 0))
        return fail(file.string() + ": bad mesh parameters");
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        // The mesh has no owner yet, so it is freed by hand; null is accepted.
        dtFreeNavMesh(mesh);
        return fail(file.string() + ": bad mesh parameters");
    }
    // From here on `data` owns the mesh, so the early returns below release it along with the
    // tiles already added. The settings come from the caller, since the file stores only their
    // hash.
    auto data = std::make_unique<NavMeshData>(mesh, settings);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t size = 0;
        // Checking the size against the bytes left comes before the allocation, so a damaged
        // length cannot ask for more than the file holds.
        if (!r.Read(size) || size <= 0 || std::size_t(size) > bytes.size() - r.at)
            return fail(file.string() + ": tile " + std::to_string(i) + " cut short");
        // Must come from dtAlloc, because DT_TILE_FREE_DATA makes the mesh release it with dtFree.
        auto* tile = static_cast<unsigned char*>(dtAlloc(std::size_t(size), DT_ALLOC_PERM));
        r.Read(tile, std::size_t(size));
        // The check has to come first, as addTile already follows the tile's indices while linking
        // it. If either one refuses, the block is still ours to free.
        if (!TileIsSound(tile, size) ||
            dtStatusFailed(mesh->addTile(tile, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(tile);
            return fail(file.string() + ": tile " + std::to_string(i) + " is damaged");
        }
    }
    // Leftover bytes mean the count and the contents disagree, so the file is refused even though
    // each tile passed.
    if (r.at != bytes.size()) return fail(file.string() + ": data after the last tile");
    return data;
}

}  // namespace engine
