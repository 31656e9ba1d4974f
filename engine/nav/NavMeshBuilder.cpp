/*
 * Turns triangles into a tiled Detour navigation mesh. BuildNavMesh converts the settings from
 * world units to cells, picks a tile size, sorts the triangles into one TileJob per tile and lets
 * workers take jobs from a shared counter. Each worker has its own TileBuilder, which runs the
 * Recast steps and leaves a block of Detour data in the job. Once the threads have joined, the
 * calling thread hands the blocks to the mesh, which then owns them. What the workers share is
 * only read, apart from the counter and the jobs, and no two of them get the same job.
 */
#include "engine/nav/NavMeshBuilder.hpp"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

constexpr unsigned short kWalkableFlag = 1;  // every polygon: the default query filter wants one
constexpr int kMaxTilesWanted = 1024;  // leaves 12 of Detour's 22 id bits: 4096 polygons a tile

// Smallest number of bits that can number v things: 1 gives 0, 5 gives 3, 8 gives 3.
int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}

// `data` comes from Detour's allocator and belongs to the job until addTile accepts it. Null data
// with `failed` unset means the tile has nothing to walk on, which is not an error.
struct TileJob {
    int x = 0, z = 0;
    std::vector<int> triangles;  // indices into the geometry's triangle list
    unsigned char* data = nullptr;
    int size = 0;
    bool failed = false;
};

// The Recast pipeline for one tile; every buffer is owned here and freed on return.
class TileBuilder {
  public:
    // Keeps references and the bare `worldMin` pointer, so all of these must outlive the builder.
    TileBuilder(const NavGeometry& geometry, const std::vector<unsigned char>& areas,
                const rcConfig& base, const float* worldMin, float tileWorld, int maxPolys)
        : geometry_(geometry),
          areas_(areas),
          base_(base),
          worldMin_(worldMin),
          tileWorld_(tileWorld),
          maxPolys_(maxPolys),
          ctx_(false) {}

    void Build(TileJob& job) {
        if (job.triangles.empty()) return;
        rcConfig cfg = base_;
        const float border = cfg.borderSize * cfg.cs;
        // The box grows by the border on each side so that neighbouring tiles see the same
        // geometry near their common edge. With cells of 0.2, 64-cell tiles (12.8 units) and a
        // border of 6 cells (1.2), tile 2 spans 24.4 to 39.6 from the world minimum: 76 cells,
        // which is the configured width of 64 + 12. The height range stays that of the whole
        // world.
        cfg.bmin[0] = worldMin_[0] + job.x * tileWorld_ - border;
        cfg.bmin[2] = worldMin_[2] + job.z * tileWorld_ - border;
        cfg.bmax[0] = worldMin_[0] + (job.x + 1) * tileWorld_ + border;
        cfg.bmax[2] = worldMin_[2] + (job.z + 1) * tileWorld_ + border;

        // Clearing keeps the capacity, so a worker reuses the two lists from tile to tile. They
        // run in parallel: one area per three indices.
        tris_.clear();
        triAreas_.clear();
        for (int t : job.triangles) {
            tris_.insert(tris_.end(), geometry_.triangles.begin() + t * 3,
                         geometry_.triangles.begin() + t * 3 + 3);
            triAreas_.push_back(areas_[t]);
        }

        Buffers b;
        if (!Run(cfg, job, b)) job.failed = true;
    }

  private:
    struct Buffers {
        rcHeightfield* solid = nullptr;
        rcCompactHeightfield* chf = nullptr;
        rcContourSet* cset = nullptr;
        rcPolyMesh* pmesh = nullptr;
        rcPolyMeshDetail* dmesh = nullptr;
        // Runs on every way out of Run, including the early failures; Recast's free functions
        // accept null for the stages not reached.
        ~Buffers() {
            rcFreeHeightField(solid);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    };

    // False means a step failed. True with `job.data` still null means the tile came out without
    // polygons.
    bool Run(const rcConfig& cfg, TileJob& job, Buffers& b) {
        rcContext* ctx = &ctx_;
        b.solid = rcAllocHeightfield();
        if (!b.solid || !rcCreateHeightfield(ctx, *b.solid, cfg.width, cfg.height, cfg.bmin,
                                             cfg.bmax, cfg.cs, cfg.ch))
            return false;
        if (!rcRasterizeTriangles(ctx, geometry_.vertices.data(), geometry_.vertexCount(),
                                  tris_.data(), triAreas_.data(),
                                  static_cast<int>(triAreas_.size()), *b.solid, cfg.walkableClimb))
            return false;
        // Order matters: the first filter can make low obstacles walkable, so the two that take
        // walkability away (at ledges and under low ceilings) come after it.
        rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *b.solid);
        rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
        rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *b.solid);

        b.chf = rcAllocCompactHeightfield();
        if (!b.chf || !rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb,
                                                 *b.solid, *b.chf))
            return false;
        // The voxel spans are no longer needed once compacted, so their memory goes before the
        // later stages allocate. The pointer is nulled because ~Buffers would free it again.
        rcFreeHeightField(b.solid);
        b.solid = nullptr;
        // Pulling the walkable area in by the agent's radius lets queries treat the agent as a
        // point. The distance field has to exist before rcBuildRegions, which grows its regions
        // from it.
        if (!rcErodeWalkableArea(ctx, cfg.walkableRadius, *b.chf)) return false;
        if (!rcBuildDistanceField(ctx, *b.chf)) return false;
        if (!rcBuildRegions(ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
            return false;

        b.cset = rcAllocContourSet();
        if (!b.cset ||
            !rcBuildContours(ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset))
            return false;
        if (b.cset->nconts == 0) return true;  // nothing walkable here

        b.pmesh = rcAllocPolyMesh();
        if (!b.pmesh || !rcBuildPolyMesh(ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) return false;
        b.dmesh = rcAllocPolyMeshDetail();
        if (!b.dmesh || !rcBuildPolyMeshDetail(ctx, *b.pmesh, *b.chf, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *b.dmesh))
            return false;
        if (b.pmesh->npolys == 0) return true;
        if (b.pmesh->nverts >= 0xffff) return false;    // Detour indexes vertices with 16 bits
        if (b.pmesh->npolys > maxPolys_) return false;  // more than the polygon ids can tell

        for (int i = 0; i < b.pmesh->npolys; ++i)
            b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

        dtNavMeshCreateParams params{};
        params.verts = b.pmesh->verts;
        params.vertCount = b.pmesh->nverts;
        params.polys = b.pmesh->polys;
        params.polyAreas = b.pmesh->areas;
        params.polyFlags = b.pmesh->flags;
        params.polyCount = b.pmesh->npolys;
        params.nvp = b.pmesh->nvp;
        params.detailMeshes = b.dmesh->meshes;
        params.detailVerts = b.dmesh->verts;
        params.detailVertsCount = b.dmesh->nverts;
        params.detailTris = b.dmesh->tris;
        params.detailTriCount = b.dmesh->ntris;
        // The config counts in cells while Detour wants world units. The results are the rounded
        // sizes: a height of 1.8 in cells of 0.25 became 8 cells, so 2.0 is stored here.
        params.walkableHeight = cfg.walkableHeight * cfg.ch;
        params.walkableRadius = cfg.walkableRadius * cfg.cs;
        params.walkableClimb = cfg.walkableClimb * cfg.ch;
        // Detour calls the second grid axis y; here it runs along world z.
        params.tileX = job.x;
        params.tileY = job.z;
        params.tileLayer = 0;
        // These bounds no longer include the border, which Recast takes off when it builds the
        // contours, so adjacent tiles meet exactly at the edge.
        rcVcopy(params.bmin, b.pmesh->bmin);
        rcVcopy(params.bmax, b.pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        return dtCreateNavMeshData(&params, &job.data, &job.size);
    }

    const NavGeometry& geometry_;
    const std::vector<unsigned char>& areas_;
    const rcConfig& base_;
    const float* worldMin_;
    float tileWorld_;
    int maxPolys_;
    rcContext ctx_;
    std::vector<int> tris_;
    std::vector<unsigned char> triAreas_;
};

// Ground is what is no steeper than the slope limit, whichever way the triangle is wound.
std::vector<unsigned char> MarkWalkable(const NavGeometry& g, float maxSlopeDegrees) {
    // The vertical part of a unit normal is the cosine of the slope. For a limit of 45 degrees
    // minUp is about 0.707: a 30-degree face (0.866) passes, a 60-degree one (0.5) does not.
    const float minUp = std::cos(maxSlopeDegrees * Mathf::Deg2Rad);
    std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
    for (int t = 0; t < g.triangleCount(); ++t) {
        const float* a = &g.vertices[g.triangles[t * 3] * 3];
        const float* b = &g.vertices[g.triangles[t * 3 + 1] * 3];
        const float* c = &g.vertices[g.triangles[t * 3 + 2] * 3];
        const Vector3 n = glm::cross(Vector3(b[0] - a[0], b[1] - a[1], b[2] - a[2]),
                                     Vector3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
        const float len = glm::length(n);
        // The length test keeps degenerate triangles out and avoids dividing by zero.
        if (len > 1e-12f && std::abs(n.y) / len >= minUp) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// A valid mesh with room for one tile and none added, so queries run but find no polygon.
dtNavMesh* EmptyMesh() {
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = 1.0f;
    params.maxTiles = 1;
    params.maxPolys = 1;
    mesh->init(&params);
    return mesh;
}

}  // namespace

std::unique_ptr<NavMeshData> BuildNavMesh(const NavGeometry& geometry,
                                          const NavMeshBuildSettings& settings,
                                          NavMeshBuildStats* stats) {
    NavMeshBuildStats local;
    // Lets the code below fill in statistics without testing for null each time.
    NavMeshBuildStats& st = stats ? *stats : local;
    st = {};
    st.triangles = geometry.triangleCount();
    if (geometry.empty()) return std::make_unique<NavMeshData>(EmptyMesh(), settings);

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Rounding goes against the agent each time, so the mesh never promises more room than there
    // is. With 0.25-high cells, a height of 1.8 takes 8 cells and a climb of 0.4 only 1; with
    // 0.2-wide cells, a radius of 0.5 takes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = settings.maxEdgeError;
    // The setting is the side of a square in cells, Recast wants its area: 8 becomes 64.
    cfg.minRegionArea = static_cast<int>(settings.minRegionSize * settings.minRegionSize);
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionSize * settings.mergeRegionSize);
    cfg.maxVertsPerPoly = 6;
    // Erosion eats up to the radius in from the edge of the voxel field. The border has to absorb
    // that, with 3 cells to spare, or gaps would open between tiles.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;

    float worldMin[3], worldMax[3];
    rcCalcBounds(geometry.vertices.data(), geometry.vertexCount(), worldMin, worldMax);
    worldMax[1] += settings.agentHeight;  // room above the highest surface
    rcVcopy(cfg.bmin, worldMin);
    rcVcopy(cfg.bmax, worldMax);

    int gridW = 0, gridH = 0;
    rcCalcGridSize(worldMin, worldMax, cfg.cs, &gridW, &gridH);
    // The lower bound also keeps tilesAlong from dividing by zero.
    int tileSize = std::max(settings.tileSize, 16);
    auto tilesAlong = [&](int cells) { return (cells + tileSize - 1) / tileSize; };
    // Larger tiles mean fewer of them, leaving more id bits for polygons. A world of 4000 x 4000
    // cells with 64-cell tiles needs 63 x 63 = 3969; doubling to 128 gives 32 x 32 = 1024, which
    // is accepted.
    while (tilesAlong(gridW) * tilesAlong(gridH) > kMaxTilesWanted && tileSize < 2048)
        tileSize *= 2;
    // A world with no extent along one axis still gets a row of one tile.
    const int tilesX = std::max(tilesAlong(gridW), 1), tilesZ = std::max(tilesAlong(gridH), 1);
    cfg.tileSize = tileSize;
    cfg.width = cfg.height = tileSize + cfg.borderSize * 2;
    const float tileWorld = tileSize * cfg.cs;
    st.tileSize = tileSize;

    // Which triangles touch which tile (with its border).
    std::vector<TileJob> jobs(static_cast<std::size_t>(tilesX) * tilesZ);
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            jobs[z * tilesX + x].x = x;
            jobs[z * tilesX + x].z = z;
        }
    const std::vector<unsigned char> areas = MarkWalkable(geometry, settings.agentMaxSlope);
    const float border = cfg.borderSize * cfg.cs;
    // A triangle goes to each tile whose bordered square its bounding box overlaps. With 12.8-unit
    // tiles and a border of 1.2, one from x = 13.0 to 13.5 lies in tile 1, but floor((13.0 - 1.2)
    // / 12.8) = 0 also puts it in tile 0, whose border it reaches. The box may take in tiles the
    // triangle itself misses; rasterizing clips those away.
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const float* v = &geometry.vertices[geometry.triangles[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
        }
        const int x0 =
            std::clamp(static_cast<int>(std::floor((lo[0] - worldMin[0] - border) / tileWorld)), 0,
                       tilesX - 1);
        const int x1 =
            std::clamp(static_cast<int>(std::floor((hi[0] - worldMin[0] + border) / tileWorld)), 0,
                       tilesX - 1);
        const int z0 =
            std::clamp(static_cast<int>(std::floor((lo[1] - worldMin[2] - border) / tileWorld)), 0,
                       tilesZ - 1);
        const int z1 =
            std::clamp(static_cast<int>(std::floor((hi[1] - worldMin[2] + border) / tileWorld)), 0,
                       tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) jobs[z * tilesX + x].triangles.push_back(t);
    }

    // Detour's 32-bit polygon ids share 22 bits between the tile and the polygon in it.
    const int tileBits = std::min(CeilLog2(static_cast<unsigned>(jobs.size())), 14);
    // 100 tiles need 7 bits, which leaves 15, or 32768 polygons a tile. The other 10 bits of an id
    // are the salt, the least that Detour's init accepts.
    const int maxPolysPerTile = 1 << (22 - tileBits);

    // Tiles are independent: build them on worker threads.
    int workers = settings.threads > 0
                      ? settings.threads
                      : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    workers = std::min(workers, static_cast<int>(jobs.size()));
    // fetch_add gives each index to exactly one worker, so the jobs need no lock, and a worker
    // with quick tiles simply takes more of them.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        TileBuilder builder(geometry, areas, cfg, worldMin, tileWorld, maxPolysPerTile);
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) builder.Build(jobs[i]);
    };
    if (workers <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int i = 0; i < workers; ++i) pool.emplace_back(work);
        // The jobs may be read only after every join; the threads also hold references to this
        // function's locals.
        for (auto& th : pool) th.join();
    }

    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    // Must be the same origin and tile width that Build used, or Detour would look for tiles in
    // the wrong place.
    rcVcopy(params.orig, worldMin);
    params.tileWidth = params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = maxPolysPerTile;
    if (dtStatusFailed(mesh->init(&params))) {
        LogError("navigation: could not set up a mesh of {} tiles", jobs.size());
        // No tile has been handed over yet, so the blocks are still ours to free; dtFree accepts
        // null for the empty ones.
        for (TileJob& job : jobs) dtFree(job.data);
        dtFreeNavMesh(mesh);
        return std::make_unique<NavMeshData>(EmptyMesh(), settings);
    }
    // Done on one thread, because addTile changes the mesh and links each tile to the neighbours
    // already there.
    for (TileJob& job : jobs) {
        if (job.failed) ++st.failedTiles;
        if (!job.data) continue;
        // With DT_TILE_FREE_DATA the mesh frees the block itself, but only if it took the tile; on
        // failure it stays with us.
        if (dtStatusFailed(mesh->addTile(job.data, job.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(job.data);
            ++st.failedTiles;
            continue;
        }
        ++st.tiles;
    }
    if (st.failedTiles > 0)
        LogWarning("navigation: {} of {} tiles could not be built", st.failedTiles, jobs.size());
    auto data = std::make_unique<NavMeshData>(mesh, settings);
    st.polygons = data->polygonCount();
    return data;
}

}  // namespace engine
