#pragma once
// Keeps the navigation mesh of the running scenes and moves the agents on it. The mesh is built
// from the static colliders as soon as a loaded scene is awake (before its first Start), on
// NavMesh::Build, or at the first query that finds none; agents move each frame after Update and
// the routines, in scaled time. A scene baked ahead (tools/navbake) loads its mesh instead of
// building it.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/EngineSystem.hpp"
#include "engine/nav/NavMeshBuilder.hpp"
#include "engine/nav/NavMeshData.hpp"
#include "engine/nav/NavMeshSettings.hpp"

namespace engine {

class Engine;
struct NavGeometry;

class NavigationSystem final : public EngineSystem {
  public:
    NavigationSystem();

    // The running engine's navigation, or null when it is not installed.
    static NavigationSystem* Current();

    NavMeshBuildSettings settings;
    // Where baked meshes are looked for (<scene name>.navmesh); empty: always build.
    std::filesystem::path bakedFolder;

    // The mesh of the static colliders now: the active scene's baked one when it was baked
    // from these very colliders and settings, else built on the spot.
    NavMeshData& Build();
    // Builds it from the static colliders, never loading (the baking tool).
    NavMeshData& BuildNow();
    // The fingerprint of the static colliders now, as baked meshes are checked against.
    std::uint64_t Fingerprint() const;
    // The mesh, built first when there is none or the scene changed since.
    NavMeshData& mesh();
    bool built() const { return mesh_ != nullptr && !stale_; }
    // Bumped by every build, so agents know when their polygons are gone.
    std::uint32_t generation() const { return generation_; }
    const NavMeshBuildStats& lastBuild() const { return stats_; }

    void OnAfterUpdate() override;
    void OnEndOfFrame() override;
    void OnSceneUnloading(Scene&) override;
    void OnSceneLoaded(Scene&) override;

  private:
    NavMeshData& Built(const NavGeometry& geometry);
    void Installed(std::unique_ptr<NavMeshData> mesh);

    std::unique_ptr<NavMeshData> mesh_;
    NavMeshBuildStats stats_;
    std::uint32_t generation_ = 0;
    bool stale_ = false;
};

void InstallNavigation(Engine& engine);

}  // namespace engine
