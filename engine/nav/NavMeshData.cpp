/*
 * Answers nearest-point, path and line queries on a Detour mesh that it owns. Points come in from
 * world space, are lifted into mesh space, snapped to a polygon by FindNearest, given to Detour,
 * and lowered again on the way out. Path and line queries therefore start from the snapped point,
 * not the caller's. The one query object holds scratch state for searches, so even the const
 * methods must not run at the same time.
 */
#include "engine/nav/NavMeshData.hpp"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cfloat>
#include <type_traits>
#include <vector>

namespace engine {

// The header spells the type out to stay free of Detour includes. A library built with 64-bit ids
// stops the compile here instead of corrupting ids.
static_assert(std::is_same_v<NavPolyRef, dtPolyRef>);

namespace {
// Search nodes in the query's pool. A search that uses them up ends with the best path so far,
// which CalculatePath reports as partial.
constexpr int kMaxNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
}  // namespace

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings)
    : mesh_(mesh),
      query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()),
      settings_(settings) {
    query_->init(mesh_, kMaxNodes);
}

NavMeshData::~NavMeshData() {
    // The query points at the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

int NavMeshData::tileCount() const {
    int count = 0;
    const dtNavMesh& m = *mesh_;
    // getMaxTiles counts slots, not tiles; a slot without a header is vacant.
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (t && t->header) ++count;
    }
    return count;
}

int NavMeshData::polygonCount() const {
    int count = 0;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* t = m.getTile(i);
        if (t && t->header) count += t->header->polyCount;
    }
    return count;
}

std::optional<NavMeshData::Location> NavMeshData::FindNearest(Vector3 point,
                                                              Vector3 halfExtents) const {
    Location loc;
    point = ToMesh(point);
    // Detour reports success even when the box holds no polygon, leaving the id at 0, so both have
    // to be tested.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, filter_.get(),
                                               &loc.polygon, &loc.point.x)) ||
        loc.polygon == 0)
        return std::nullopt;
    return loc;
}

std::optional<NavMeshHit> NavMeshData::SamplePosition(Vector3 point, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    const auto loc = FindNearest(point, Vector3(maxDistance));
    if (!loc) return std::nullopt;
    const Vector3 onMesh = ToWorld(loc->point);
    const float d = glm::length(onMesh - point);
    // The search covers a box, whose corners lie farther out than maxDistance: for 2 they are
    // about 3.46 away. This cuts it down to a sphere.
    if (d > maxDistance) return std::nullopt;
    return NavMeshHit{onMesh, Vector3(0, 1, 0), d};
}

NavMeshPath NavMeshData::CalculatePath(Vector3 from, Vector3 to) const {
    NavMeshPath path;
    const auto start = FindNearest(from, kEndpointSearch);
    const auto end = FindNearest(to, kEndpointSearch);
    if (!start || !end) return path;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus status =
        query_->findPath(start->polygon, end->polygon, &start->point.x, &end->point.x,
                         filter_.get(), polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;

    Vector3 goal = end->point;
    // The second test catches a corridor cut off at kMaxPathPolys, which ends short of the
    // target's polygon without the partial flag.
    const bool partial =
        dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != end->polygon;
    // The target lies outside the last polygon reached, so the path has to end at that polygon's
    // point closest to it.
    if (partial) query_->closestPointOnPoly(polys[count - 1], &end->point.x, &goal.x, nullptr);

    std::vector<float> corners(kMaxCorners * 3);
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start->point.x, &goal.x, polys.data(), count,
                                                corners.data(), nullptr, nullptr, &cornerCount,
                                                kMaxCorners)))
        return path;
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    path.corners.reserve(cornerCount);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(ToWorld({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]}));
    return path;
}

std::optional<NavMeshHit> NavMeshData::Raycast(Vector3 from, Vector3 to) const {
    const auto start = FindNearest(from, kEndpointSearch);
    if (!start) return std::nullopt;
    to = ToMesh(to);
    float t = 0.0f;
    Vector3 normal(0.0f);
    dtPolyRef visited[kMaxPathPolys];
    int visitedCount = 0;
    if (dtStatusFailed(query_->raycast(start->polygon, &start->point.x, &to.x, filter_.get(), &t,
                                       &normal.x, visited, &visitedCount, kMaxPathPolys)))
        return std::nullopt;
    if (t == FLT_MAX) return std::nullopt;  // reached `to` without leaving the mesh
    NavMeshHit hit;
    // t is the fraction of the line covered: from x = 0 toward x = 10, t = 0.4 hits at x = 4.
    hit.position = start->point + (to - start->point) * t;
    // Detour casts in the horizontal plane only, so the interpolated y may be off the surface; the
    // last polygon crossed gives the true height.
    if (visitedCount > 0) {
        float h = 0.0f;
        if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], &hit.position.x, &h)))
            hit.position.y = h;
    }
    hit.normal = normal;
    // Measured while both points are still in mesh space; after ToWorld the half-cell shift would
    // creep into the length.
    hit.distance = glm::length(hit.position - start->point);
    hit.position = ToWorld(hit.position);
    return hit;
}

}  // namespace engine
