#pragma once
// Keeps the navigation mesh of the running scenes and moves the agents on it. The mesh is built
// from the static colliders at the end of the frame that switched scenes, on NavMesh::Build,
// or at the first query that finds none; agents move each frame after Update and the routines,
// in scaled time.
#include <cstdint>
#include <memory>

#include "engine/core/EngineSystem.hpp"
#include "engine/nav/NavMeshBuilder.hpp"
#include "engine/nav/NavMeshData.hpp"
#include "engine/nav/NavMeshSettings.hpp"

namespace engine {

class Engine;

class NavigationSystem final : public EngineSystem {
  public:
    NavigationSystem();

    // The running engine's navigation, or null when it is not installed.
    static NavigationSystem* Current();

    NavMeshBuildSettings settings;

    // Builds the mesh from the static colliders now.
    NavMeshData& Build();
    // The mesh, built first when there is none or the scene changed since.
    NavMeshData& mesh();
    bool built() const { return mesh_ != nullptr && !stale_; }
    // Bumped by every build, so agents know when their polygons are gone.
    std::uint32_t generation() const { return generation_; }
    const NavMeshBuildStats& lastBuild() const { return stats_; }

    void OnAfterUpdate() override;
    void OnEndOfFrame() override;
    void OnSceneUnloading(Scene&) override;

  private:
    std::unique_ptr<NavMeshData> mesh_;
    NavMeshBuildStats stats_;
    std::uint32_t generation_ = 0;
    bool stale_ = false;
};

void InstallNavigation(Engine& engine);

}  // namespace engine
