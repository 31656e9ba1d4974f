// Navigation costs on a hunting ground: a 400 x 400 terrain of rolling hills (a 256 x 256 or
// 512 x 512 grid) with 200 static boxes (rocks, trunks), built into a navigation mesh the way a
// level load does it, and 50 agents chasing points across it frame by frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/nav/NavGeometry.hpp"
#include "engine/nav/NavMesh.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavMeshBuilder.hpp"
#include "engine/nav/NavMeshFile.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/TerrainCollider.hpp"

using namespace engine;

namespace {

// Side of the square ground. Its x and z run from 0 to 400, and the random placements below count
// on that.
constexpr float kSize = 400.0f;

// A broad swell of up to 8 units plus a shorter ripple of up to 2, so heights stay within -10 to
// 10. The terrain and everything placed on it use this same function, which is what puts rocks and
// agents on the surface.
float GroundHeight(float x, float z) {
    return 8.0f * std::sin(x * 0.013f) * std::cos(z * 0.017f) +
           2.0f * std::sin(x * 0.06f + z * 0.04f);
}

// Builds the same ground for every benchmark: the generator has a fixed seed, so the rocks repeat
// from run to run and only the grid changes. At 256 a cell is about 1.56 units wide, at 512 about
// 0.78. One more draw anywhere in the loop would shift every rock after it.
void HuntingGround(Engine& engine, int resolution) {
    GameObject* ground = engine.CreateGameObject("Terrain");
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->sizeX = terrain->sizeZ = kSize;
    terrain->resolutionX = terrain->resolutionZ = resolution;
    terrain->SetHeights(GroundHeight);
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> across(10.0f, kSize - 10.0f);
    std::uniform_real_distribution<float> size(0.5f, 4.0f);
    for (int i = 0; i < 200; ++i) {
        GameObject* rock = engine.CreateGameObject("Rock");
        const float x = across(rng), z = across(rng);
        rock->transform().SetPosition({x, GroundHeight(x, z), z});
        // The turn borrows the position range, 10 to 390, which is wide enough to cover a full
        // circle.
        rock->transform().SetEulerAngles({0, across(rng), 0});
        // Width and depth are 0.5 to 4 units and the height 1 to 8. The braces make the three
        // draws happen from left to right, so the sizes keep their order.
        rock->AddComponent<BoxCollider>()->size = {size(rng), size(rng) * 2, size(rng)};
    }
}

// What a level load costs: gathering the colliders' triangles and building every tile.
void BM_BuildHuntingGround(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    InstallNavigation(engine);
    auto& nav = *engine.GetSystem<NavigationSystem>();
    nav.settings.threads = static_cast<int>(state.range(1));
    HuntingGround(engine, static_cast<int>(state.range(0)));
    // Every iteration builds the whole mesh again. The counters are read after the loop and so
    // describe the last build.
    for (auto _ : state) benchmark::DoNotOptimize(&nav.Build());
    state.counters["triangles"] = nav.lastBuild().triangles;
    state.counters["tiles"] = nav.lastBuild().tiles;
    state.counters["polygons"] = nav.lastBuild().polygons;
    state.counters["failed"] = nav.lastBuild().failedTiles;
}
// Wall time is reported, since the CPU time of the calling thread would leave out work done on
// other threads. The two 512 rows differ only in the thread setting, so comparing them shows what
// it changes.
BENCHMARK(BM_BuildHuntingGround)
    ->ArgNames({"grid", "threads"})
    ->Args({256, 0})
    ->Args({512, 0})
    ->Args({512, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The navigation system is not installed, because FromScene() is called here without it. The
// ground is made once, and only the gathering is timed.
void BM_GatherGeometry(benchmark::State& state) {
    Engine engine;
    HuntingGround(engine, 512);
    for (auto _ : state) benchmark::DoNotOptimize(NavGeometry::FromScene());
}
BENCHMARK(BM_GatherGeometry)->Unit(benchmark::kMillisecond);

// One frame of movement for 50 agents, each given a new destination every frame (a chase).
void BM_AgentsChase(benchmark::State& state) {
    LogCapture quiet;
    Engine engine;
    InstallNavigation(engine);
    auto& nav = *engine.GetSystem<NavigationSystem>();
    HuntingGround(engine, 256);
    // The mesh is built before any agent is created, so the agents start on a finished mesh.
    nav.Build();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(20.0f, kSize - 20.0f);
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> targets;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = engine.CreateGameObject("Animal");
        const float x = across(rng), z = across(rng);
        go->transform().SetPosition({x, GroundHeight(x, z), z});
        agents.push_back(go->AddComponent<NavMeshAgent>());
        // A target lies at most 18 units from its agent on each axis: a draw of 20 to 380, times
        // 0.1, less 20, gives -18 to 18. The clamp keeps it on the ground, so x = 20 with a draw
        // of 20 gives 2, which becomes 5.
        const float tx = std::clamp(x + across(rng) * 0.1f - 20.f, 5.f, kSize - 5.f);
        const float tz = std::clamp(z + across(rng) * 0.1f - 20.f, 5.f, kSize - 5.f);
        targets.push_back({tx, GroundHeight(tx, tz), tz});
    }
    // No engine frame runs in this benchmark to set the clock, so the frame length is set by hand.
    Time::deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        // Each agent is sent to its own fixed target again every frame, so the cost of the request
        // is part of the frame time.
        for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(targets[i]);
        nav.OnAfterUpdate();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(agents.size()));
}
BENCHMARK(BM_AgentsChase)->Unit(benchmark::kMicrosecond);

// The hunting ground's mesh baked and loaded again, as a scene with a baked mesh loads it (the
// fingerprint of its geometry is measured separately: BM_GatherGeometry plus hashing).
void BM_LoadBakedMesh(benchmark::State& state) {
    Engine engine;
    LogCapture quiet;
    InstallNavigation(engine);
    HuntingGround(engine, 256);
    NavigationSystem& nav = *engine.GetSystem<NavigationSystem>();
    const NavGeometry geometry = NavGeometry::FromScene();
    // One fingerprint, taken from the same geometry and settings as the mesh, is both saved with
    // the file and passed to the load, so the two agree.
    const std::uint64_t fingerprint = NavFingerprint(geometry, nav.settings);
    const auto built = BuildNavMesh(geometry, nav.settings);
    const auto file = std::filesystem::temp_directory_path() / "longshot-bench.navmesh";
    SaveNavMesh(*built, fingerprint, file);
    int polygons = 0;
    for (auto _ : state) {
        auto loaded = LoadNavMesh(file, fingerprint, nav.settings);
        // A load that returns nothing shows up as -1 in the polygons counter.
        polygons = loaded ? loaded->polygonCount() : -1;
    }
    std::filesystem::remove(file);
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_LoadBakedMesh)->Unit(benchmark::kMillisecond);

// Uses the 256 grid like BM_LoadBakedMesh, so those two figures belong together. BM_GatherGeometry
// runs on the 512 grid and is not directly comparable.
void BM_FingerprintGround(benchmark::State& state) {
    Engine engine;
    LogCapture quiet;
    InstallNavigation(engine);
    HuntingGround(engine, 256);
    NavigationSystem& nav = *engine.GetSystem<NavigationSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Fingerprint());
}
BENCHMARK(BM_FingerprintGround)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
