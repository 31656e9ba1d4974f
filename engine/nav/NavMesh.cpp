/*
 * Forwards static navigation calls to the current NavigationSystem, looked up afresh on each call
 * so no pointer to it is kept here. Without one, callers get false, an empty optional or a default
 * path.
 */
#include "engine/nav/NavMesh.hpp"

#include "engine/nav/NavigationSystem.hpp"

namespace engine {

bool NavMesh::Build() {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) return false;
    // Returns true whatever the build produced; the result only tells that a system exists.
    nav->Build();
    return true;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 point, float maxDistance) {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) return std::nullopt;
    return nav->mesh().SamplePosition(point, maxDistance);
}

NavMeshPath NavMesh::CalculatePath(Vector3 from, Vector3 to) {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) return {};
    return nav->mesh().CalculatePath(from, to);
}

std::optional<NavMeshHit> NavMesh::Raycast(Vector3 from, Vector3 to) {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) return std::nullopt;
    return nav->mesh().Raycast(from, to);
}

}  // namespace engine
