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

// The queries alone on one field (after 600 frames of walking), the same rays through the game
// objects' Physics facade and straight to the world under it: what a query costs on top.
struct QueryRays {
    std::vector<glm::vec3> origins, directions;
    QueryRays() {
        for (int k = 1; k <= 720; ++k) {
            const float yaw = glm::radians(0.5f * float(k)), pitch = glm::radians(-0.1f);
            origins.emplace_back(hunt::kEye);
            directions.emplace_back(std::cos(pitch) * std::cos(yaw), std::sin(pitch),
                                    std::cos(pitch) * std::sin(yaw));
        }
    }
};

template <typename Cast>
void RunQueries(benchmark::State& state, Cast&& cast) {
    hunt::Field field;
    hunt::ObjectHunt hunt(field);
    hunt.Run(600);
    const QueryRays rays;
    std::size_t i = 0;
    long hits = 0;
    for (auto _ : state) {
        hits += cast(hunt, rays.origins[i], rays.directions[i]);
        i = (i + 1) % rays.origins.size();
    }
    state.counters["hits_per_query"] = double(hits) / double(state.iterations());
}

void BM_HuntQuery_Raycast_GameObjects(benchmark::State& state) {
    engine::RaycastHit hit;
    RunQueries(state, [&](hunt::ObjectHunt&, glm::vec3 o, glm::vec3 d) {
        return engine::Physics::Raycast(o, d, hit, hunt::kLongRay, hunt::kQueryMask) ? 1 : 0;
    });
}
void BM_HuntQuery_Raycast_PhysicsWorld(benchmark::State& state) {
    RunQueries(state, [&](hunt::ObjectHunt& h, glm::vec3 o, glm::vec3 d) {
        return h.world().Raycast(o, d, hunt::kLongRay, hunt::kQueryMask, true) ? 1 : 0;
    });
}
void BM_HuntQuery_RaycastAll_GameObjects(benchmark::State& state) {
    std::vector<engine::RaycastHit> hits;
    RunQueries(state, [&](hunt::ObjectHunt&, glm::vec3 o, glm::vec3 d) {
        return engine::Physics::RaycastNonAlloc(o, d, hits, hunt::kLongRay, hunt::kQueryMask);
    });
}
void BM_HuntQuery_RaycastAll_PhysicsWorld(benchmark::State& state) {
    std::vector<engine::PhysicsHit> hits;
    RunQueries(state, [&](hunt::ObjectHunt& h, glm::vec3 o, glm::vec3 d) {
        return int(h.world().RaycastAll(o, d, hunt::kLongRay, hunt::kQueryMask, true, hits));
    });
}
BENCHMARK(BM_HuntQuery_Raycast_GameObjects);
BENCHMARK(BM_HuntQuery_Raycast_PhysicsWorld);
BENCHMARK(BM_HuntQuery_RaycastAll_GameObjects);
BENCHMARK(BM_HuntQuery_RaycastAll_PhysicsWorld);

}  // namespace

BENCHMARK_MAIN();
