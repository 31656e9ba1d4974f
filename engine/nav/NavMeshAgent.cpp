/*
 * Walks an object over the navigation mesh with a Detour path corridor, which holds the agent's
 * position and the polygons ahead. Place ties the corridor to the current mesh and transform, Plan
 * fills it with a path, and Step or Move advances it and writes the result back to the transform.
 * The corridor works in mesh coordinates, so points pass through ToWorld before they reach the
 * transform. placedAt_ and meshGeneration_ record the last placement and reveal a rebuilt mesh or
 * an object moved from outside.
 */
#include "engine/nav/NavMeshAgent.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/nav/NavMeshData.hpp"
#include "engine/nav/NavigationSystem.hpp"

LONGSHOT_COMPONENT_NAMED(engine::NavMeshAgent, engine::Behaviour, "NavMeshAgent")

namespace engine {

namespace {
// Also the capacity given to the corridor, so a path from Plan always fits. A longer route is cut
// here and treated as partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 32;
constexpr float kArrived = 1e-3f;     // closer than this to the stopping point counts as there
constexpr float kMovedAside = 1e-3f;  // transform moved by someone else by more than this

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(kMaxPathPolys);
    remainingDistance_ = 0.f;
}

NavMeshAgent::~NavMeshAgent() {
    std::erase(live_, this);
}

void NavMeshAgent::OnEnable() {
    // The search keeps an agent that is enabled twice from being listed twice.
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
}

void NavMeshAgent::OnDisable() {
    std::erase(live_, this);
    velocity_ = Vector3(0.f);
}

NavMeshData* NavMeshAgent::Mesh() const {
    NavigationSystem* nav = NavigationSystem::Current();
    return nav ? &nav->mesh() : nullptr;
}

// The mesh is searched at ground level: with the object at y = 2 and baseOffset 0.5, the feet are
// at 1.5.
Vector3 NavMeshAgent::Feet() const {
    return transform().position() - Vector3(0.f, baseOffset, 0.f);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationSystem* nav = NavigationSystem::Current();
    return nav && nav->built() && meshGeneration_ == nav->generation() &&
           glm::length(transform().position() - placedAt_) <= kMovedAside;
}

bool NavMeshAgent::Place(NavMeshData& mesh) {
    // Current() cannot be null here, as callers got `mesh` from it.
    const std::uint32_t generation = NavigationSystem::Current()->generation();
    const Vector3 at = transform().position();
    // Nothing changed since the last placement, so the corridor is still valid and the costly
    // search is skipped.
    if (meshGeneration_ == generation && glm::length(at - placedAt_) <= kMovedAside) return true;

    const auto loc = mesh.FindNearest(Feet(), NavMeshData::kEndpointSearch);
    if (!loc) {
        // Forgets the old placement, so the agent no longer counts as being on the mesh.
        meshGeneration_ = 0;
        return false;
    }
    corridor_->reset(loc->polygon, &loc->point.x);
    meshGeneration_ = generation;
    // The object snaps to the mesh, and recording the same position lets the next call take the
    // early return.
    placedAt_ = mesh.ToWorld(loc->point) + Vector3(0.f, baseOffset, 0.f);
    transform().SetPosition(placedAt_);
    // The polygons of the old path may be gone (a new mesh) or far behind (a teleport).
    if (hasPath_ && !Plan(mesh, destination_)) ResetPath();
    return true;
}

// Needs a placed corridor, since the search starts from its first polygon. Until setCorridor
// nothing is changed, so a failed plan leaves the previous path in force.
bool NavMeshAgent::Plan(NavMeshData& mesh, Vector3 target) {
    const auto end = mesh.FindNearest(target, NavMeshData::kEndpointSearch);
    if (!end) return false;
    dtNavMeshQuery& query = mesh.query();
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        query.findPath(corridor_->getFirstPoly(), end->polygon, corridor_->getPos(), &end->point.x,
                       &mesh.filter(), polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;

    Vector3 goal = end->point;
    const bool partial =
        dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != end->polygon;
    // The target lies outside the last polygon reached, so the goal becomes that polygon's closest
    // point to it.
    if (partial) query.closestPointOnPoly(polys[count - 1], &end->point.x, &goal.x, nullptr);
    corridor_->setCorridor(&goal.x, polys, count);
    // Holds where the path really ends, which may differ from the requested target. Place plans to
    // this point again after a new mesh or a teleport.
    destination_ = mesh.ToWorld(goal);
    hasPath_ = true;
    pathStatus_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    UpdateRemaining(mesh);
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) return false;
    NavMeshData* mesh = Mesh();
    if (!mesh || !Place(*mesh)) return false;
    return Plan(*mesh, target);
}

// Searches around the given position instead of the current one and drops any path. If no mesh is
// near, the agent stays where it was with its path intact.
bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshData* mesh = Mesh();
    if (!mesh) return false;
    const auto loc =
        mesh->FindNearest(position - Vector3(0.f, baseOffset, 0.f), NavMeshData::kEndpointSearch);
    if (!loc) return false;
    corridor_->reset(loc->polygon, &loc->point.x);
    meshGeneration_ = NavigationSystem::Current()->generation();
    placedAt_ = mesh->ToWorld(loc->point) + Vector3(0.f, baseOffset, 0.f);
    transform().SetPosition(placedAt_);
    ResetPath();
    return true;
}

void NavMeshAgent::ResetPath() {
    // Shrinks the corridor to the polygon under the agent, keeping its place on the mesh. An agent
    // never placed has nothing to keep.
    if (corridor_->getPathCount() > 0)
        corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
    hasPath_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    remainingDistance_ = 0.f;
    velocity_ = Vector3(0.f);
}

void NavMeshAgent::Move(Vector3 offset) {
    NavMeshData* mesh = Mesh();
    if (!mesh || !Place(*mesh)) return;
    const Vector3 aim = V(corridor_->getPos()) + offset;
    // Detour slides the move along the mesh boundary, so the agent may end short of `aim` but
    // never off the mesh.
    corridor_->movePosition(&aim.x, &mesh->query(), &mesh->filter());
    placedAt_ = mesh->ToWorld(V(corridor_->getPos())) + Vector3(0.f, baseOffset, 0.f);
    transform().SetPosition(placedAt_);
    if (hasPath_) UpdateRemaining(*mesh);
}

// Sums the legs from corner to corner: from (0,0,0) by (3,0,0) to (3,0,4) gives 3 + 4 = 7, where
// the straight line would be 5.
void NavMeshAgent::UpdateRemaining(NavMeshData& mesh) {
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    const int n =
        corridor_->findCorners(corners, flags, refs, kMaxCorners, &mesh.query(), &mesh.filter());
    Vector3 from = V(corridor_->getPos());
    float total = 0.f;
    for (int i = 0; i < n; ++i) {
        total += glm::length(V(&corners[i * 3]) - from);
        from = V(&corners[i * 3]);
    }
    // More turns than we asked for: the rest is at least the straight line to the end.
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END))
        total += glm::length(V(corridor_->getTarget()) - from);
    remainingDistance_ = total;
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
    std::vector<Vector3> out;
    NavigationSystem* nav = NavigationSystem::Current();
    // After a rebuild the corridor still names polygons of the old mesh, so no corners are given
    // until the agent is placed again.
    if (!nav || !nav->built() || !hasPath_ || meshGeneration_ != nav->generation()) return out;
    NavMeshData& mesh = nav->mesh();
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    const int n =
        corridor_->findCorners(corners, flags, refs, kMaxCorners, &mesh.query(), &mesh.filter());
    out.push_back(mesh.ToWorld(V(corridor_->getPos())));
    for (int i = 0; i < n; ++i) out.push_back(mesh.ToWorld(V(&corners[i * 3])));
    return out;
}

void NavMeshAgent::Step(float dt) {
    NavMeshData* mesh = Mesh();
    if (!mesh) return;
    if (!Place(*mesh)) {
        velocity_ = Vector3(0.f);
        return;
    }
    if (!hasPath_ || isStopped) {
        velocity_ = Vector3(0.f);
        return;
    }
    // Must precede the division by dt below.
    if (dt <= 0.f) return;

    UpdateRemaining(*mesh);
    const float toGo = remainingDistance_ - stoppingDistance;
    if (toGo <= kArrived) {
        velocity_ = Vector3(0.f);
        return;
    }

    // Head for the next turn of the straightened path.
    float corner[3 * 2];
    unsigned char flags[2];
    dtPolyRef refs[2];
    // Two corners are requested because Detour's straight path begins at the agent's own position,
    // which findCorners then removes.
    const int n = corridor_->findCorners(corner, flags, refs, 2, &mesh->query(), &mesh->filter());
    const Vector3 pos = V(corridor_->getPos());
    const Vector3 next = n > 0 ? V(corner) : V(corridor_->getTarget());
    const Vector3 toNext = next - pos;
    const float distNext = glm::length(toNext);
    // Avoids dividing by a zero length when the agent stands on the corner.
    if (distNext < 1e-6f) {
        velocity_ = Vector3(0.f);
        return;
    }
    float wanted = speed;
    // The highest speed from which the agent can still stop in `toGo`: with acceleration 8 and 1
    // unit left, sqrt(2 * 8 * 1) = 4.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2.f * acceleration * toGo));
    // Between the current and the wanted velocity, so never faster than `speed`.
    velocity_ = Vec3::MoveTowards(velocity_, toNext / distNext * wanted, acceleration * dt);

    Vector3 step = velocity_ * dt;
    const float len = glm::length(step);
    if (len > toGo) step *= toGo / len;  // stop on the mark, not past it
    const Vector3 aim = pos + step;
    corridor_->movePosition(&aim.x, &mesh->query(), &mesh->filter());
    const Vector3 now = V(corridor_->getPos());
    // Taken from the distance really covered, so an agent held back by an edge reports its lower
    // speed and accelerates from there next time.
    velocity_ = (now - pos) / dt;

    placedAt_ = mesh->ToWorld(now) + Vector3(0.f, baseOffset, 0.f);
    transform().SetPosition(placedAt_);
    if (updateRotation) Face(velocity_, dt);
    UpdateRemaining(*mesh);
}

void NavMeshAgent::Face(Vector3 direction, float dt) {
    // Dropping the vertical part keeps the agent upright on slopes; a direction with almost no
    // horizontal part leaves the rotation alone.
    direction.y = 0.f;
    const float len = glm::length(direction);
    if (len < 1e-4f) return;
    const Quaternion target = Quat::LookRotation(direction / len);
    transform().SetRotation(Quat::RotateTowards(transform().rotation(), target, angularSpeed * dt));
}

// Only settings are listed; running state such as isStopped and the destination is not.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .method("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
