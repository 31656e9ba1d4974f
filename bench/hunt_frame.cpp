// The hunt-frame workload (a sniper field of 200 obstacles and 50 wandering animals, a scope
// readout every frame and a bullet's rays every physics step) run twice on the same work: on
// game objects through the engine's frame and Physics queries, and directly on PhysicsWorld.
// Each prints the workload's summary line and counts; tools/hunt_frame.sh runs both and prints
// the ratio.
#include <benchmark/benchmark.h>

#include "bench/hunt/HuntField.hpp"
#include "bench/hunt/ObjectHunt.hpp"
#include "bench/hunt/WorldHunt.hpp"

LONGSHOT_COMPONENT(hunt::HuntDirector, engine::Behaviour)

namespace {

template <typename Hunt>
void RunHunt(benchmark::State& state, const char* name) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        hunt::Field field;
        Hunt hunt(field);
        const double wall = hunt.Run(frames);
        state.SetIterationTime(wall);
        field.Print(name, frames, wall);
        state.counters["frames_per_s"] = frames / wall;
        state.counters["us_per_frame"] = wall / frames * 1e6;
    }
}

void BM_HuntFrame_GameObjects(benchmark::State& state) {
    RunHunt<hunt::ObjectHunt>(state, "game_objects");
}
void BM_HuntFrame_PhysicsWorld(benchmark::State& state) {
    RunHunt<hunt::WorldHunt>(state, "physics_world");
}
BENCHMARK(BM_HuntFrame_GameObjects)
    ->Arg(hunt::kFrames)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuntFrame_PhysicsWorld)
    ->Arg(hunt::kFrames)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
