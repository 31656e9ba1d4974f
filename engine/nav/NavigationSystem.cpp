#include "engine/nav/NavigationSystem.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMeshAgent.hpp"

namespace engine {

NavigationSystem::NavigationSystem() {
    order = 100;  // after the scene manager has switched scenes at the end of the frame
}

NavigationSystem* NavigationSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<NavigationSystem>() : nullptr;
}

NavMeshData& NavigationSystem::Build() {
    const NavGeometry geometry = NavGeometry::FromScene(settings.layerMask);
    mesh_ = BuildNavMesh(geometry, settings, &stats_);
    stale_ = false;
    if (++generation_ == 0) ++generation_;  // 0 means "never placed" to agents
    Log("navigation: {} polygons in {} tiles from {} triangles", stats_.polygons, stats_.tiles,
        stats_.triangles);
    return *mesh_;
}

NavMeshData& NavigationSystem::mesh() {
    if (!mesh_ || stale_) return Build();
    return *mesh_;
}

void NavigationSystem::OnAfterUpdate() {
    if (NavMeshAgent::liveAgents().empty()) return;
    const float dt = Time::deltaTime;
    // A copy: game code reached from here (none today) could enable or disable agents.
    const std::vector<NavMeshAgent*> agents = NavMeshAgent::liveAgents();
    for (NavMeshAgent* agent : agents) agent->Step(dt);
}

void NavigationSystem::OnEndOfFrame() {
    if (stale_) Build();
}

void NavigationSystem::OnSceneUnloading(Scene&) {
    // The level's ground goes with it; the next one is measured once it has been switched in.
    stale_ = true;
}

void InstallNavigation(Engine& engine) {
    if (!engine.GetSystem<NavigationSystem>()) engine.AddSystem<NavigationSystem>();
}

}  // namespace engine
