#include "engine/nav/NavigationSystem.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavMeshFile.hpp"

namespace engine {

NavigationSystem::NavigationSystem() {
    order = 100;  // after the scene manager has switched scenes at the end of the frame
}

NavigationSystem* NavigationSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<NavigationSystem>() : nullptr;
}

NavMeshData& NavigationSystem::Build() {
    Engine* engine = Engine::Current();
    if (bakedFolder.empty() || !engine) return BuildNow();
    const NavGeometry geometry = NavGeometry::FromScene(settings.layerMask);
    const std::string scene = engine->activeScene().name;
    const std::filesystem::path file = bakedFolder / (scene + ".navmesh");
    std::string why;
    if (auto baked = LoadNavMesh(file, NavFingerprint(geometry, settings), settings, &why)) {
        Installed(std::move(baked));
        stats_ = {};
        stats_.triangles = geometry.triangleCount();
        stats_.tiles = mesh_->tileCount();
        stats_.polygons = mesh_->polygonCount();
        Log("navigation: {} polygons in {} tiles, baked for '{}'", stats_.polygons, stats_.tiles,
            scene);
        return *mesh_;
    }
    // A missing file is the usual case for scenes made in code; a stale one is worth a line.
    if (std::filesystem::exists(file))
        LogWarning("navigation: {}; building the mesh of '{}' now", why, scene);
    return Built(geometry);
}

NavMeshData& NavigationSystem::BuildNow() {
    return Built(NavGeometry::FromScene(settings.layerMask));
}

std::uint64_t NavigationSystem::Fingerprint() const {
    return NavFingerprint(NavGeometry::FromScene(settings.layerMask), settings);
}

NavMeshData& NavigationSystem::Built(const NavGeometry& geometry) {
    Installed(BuildNavMesh(geometry, settings, &stats_));
    Log("navigation: {} polygons in {} tiles from {} triangles", stats_.polygons, stats_.tiles,
        stats_.triangles);
    return *mesh_;
}

void NavigationSystem::Installed(std::unique_ptr<NavMeshData> mesh) {
    mesh_ = std::move(mesh);
    stale_ = false;
    if (++generation_ == 0) ++generation_;  // 0 means "never placed" to agents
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

void NavigationSystem::OnSceneLoaded(Scene&) {
    // Measured as the scene stands once awake, before any Start: whether the scene opens the
    // game or is switched to from another, and whatever its Start spawns for the level being
    // played (the animals), the geometry is the same, so the baked file fits every level.
    if (stale_ || !mesh_) Build();
}

void InstallNavigation(Engine& engine) {
    if (!engine.GetSystem<NavigationSystem>()) engine.AddSystem<NavigationSystem>();
}

}  // namespace engine
