// The hunt-frame workload grown to 50, 200 and 1,000 animals (same field, same obstacles, the
// bullet aimed at one of them), on game objects and on the physics world, 6,000 frames each: the
// time per frame should grow at most linearly with the animals.
#include <benchmark/benchmark.h>

#include "bench/hunt/HuntField.hpp"
#include "bench/hunt/ObjectHunt.hpp"
#include "bench/hunt/WorldHunt.hpp"

LONGSHOT_COMPONENT(hunt::HuntDirector, engine::Behaviour)

namespace {

constexpr int kScalingFrames = 6000;

template <typename Hunt>
void RunScaled(benchmark::State& state) {
    const int animals = static_cast<int>(state.range(0));
    for (auto _ : state) {
        hunt::Field field(animals);
        Hunt hunt(field);
        const double wall = hunt.Run(kScalingFrames);
        state.SetIterationTime(wall);
        state.counters["animals"] = animals;
        state.counters["us_per_frame"] = wall / kScalingFrames * 1e6;
        state.counters["ns_per_frame_per_animal"] = wall / kScalingFrames * 1e9 / animals;
        state.counters["rays"] = static_cast<double>(field.counts.rays);
    }
}

void BM_HuntScaling_GameObjects(benchmark::State& state) {
    RunScaled<hunt::ObjectHunt>(state);
}
void BM_HuntScaling_PhysicsWorld(benchmark::State& state) {
    RunScaled<hunt::WorldHunt>(state);
}
BENCHMARK(BM_HuntScaling_GameObjects)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuntScaling_PhysicsWorld)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
