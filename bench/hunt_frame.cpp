// The hunt-frame workload (a sniper field of 200 obstacles and 50 wandering animals, a scope
// readout every frame and a bullet's rays every physics step) run twice on the same work: on
// game objects through the engine's frame and Physics queries, and directly on PhysicsWorld.
// Each prints the workload's summary line and counts; tools/hunt_frame.sh runs both and prints
// the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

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

// Both at once, taking turns, each turn timed on its own: on a busy machine both
// sides see the same load, so their ratio holds where two separate runs' would not.
void BM_HuntFrame_SideBySide(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        hunt::Field objectField, worldField;
        hunt::ObjectHunt objects(objectField);
        hunt::WorldHunt world(worldField);
        using Clock = std::chrono::steady_clock;
        Clock::duration objectTime{}, worldTime{};
        // In turns of 100 frames (a few milliseconds): short enough to share the machine's
        // moods, long enough that neither runs in the other's cold caches.
        constexpr int kTurn = 100;
        for (int k = 0; k < frames; k += kTurn) {
            const int n = std::min(kTurn, frames - k);
            const auto a = Clock::now();
            for (int i = 0; i < n; ++i) objects.Frame();
            const auto b = Clock::now();
            for (int i = 0; i < n; ++i) world.Frame();
            const auto c = Clock::now();
            objectTime += b - a;
            worldTime += c - b;
        }
        const double o = std::chrono::duration<double>(objectTime).count();
        const double w = std::chrono::duration<double>(worldTime).count();
        state.SetIterationTime(o + w);
        objectField.Print("side_by_side_game_objects", frames, o);
        worldField.Print("side_by_side_physics_world", frames, w);
        std::printf("side_by_side: ratio=%.3f\n", o / w);
        state.counters["ratio"] = o / w;
    }
}
BENCHMARK(BM_HuntFrame_SideBySide)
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
// The four in turns of the 720 rays each, timed apart: the ratios under one and the same load.
void BM_HuntQuery_SideBySide(benchmark::State& state) {
    hunt::Field field;
    hunt::ObjectHunt hunt(field);
    hunt.Run(600);
    const QueryRays rays;
    using Clock = std::chrono::steady_clock;
    Clock::duration spent[4]{};
    engine::RaycastHit hit;
    std::vector<engine::RaycastHit> objectHits;
    std::vector<engine::PhysicsHit> worldHits;
    long casts = 0, found[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        const std::size_t n = rays.origins.size();
        auto a = Clock::now();
        for (std::size_t i = 0; i < n; ++i)
            found[0] += engine::Physics::Raycast(rays.origins[i], rays.directions[i], hit,
                                                 hunt::kLongRay, hunt::kQueryMask);
        auto b = Clock::now();
        for (std::size_t i = 0; i < n; ++i)
            found[1] += hunt.world()
                            .Raycast(rays.origins[i], rays.directions[i], hunt::kLongRay,
                                     hunt::kQueryMask, true)
                            .has_value();
        auto c = Clock::now();
        for (std::size_t i = 0; i < n; ++i)
            found[2] += engine::Physics::RaycastNonAlloc(
                rays.origins[i], rays.directions[i], objectHits, hunt::kLongRay, hunt::kQueryMask);
        auto d = Clock::now();
        for (std::size_t i = 0; i < n; ++i)
            found[3] +=
                long(hunt.world().RaycastAll(rays.origins[i], rays.directions[i], hunt::kLongRay,
                                             hunt::kQueryMask, true, worldHits));
        auto e = Clock::now();
        spent[0] += b - a;
        spent[1] += c - b;
        spent[2] += d - c;
        spent[3] += e - d;
        casts += long(n);
    }
    auto ns = [&](int i) {
        return std::chrono::duration<double, std::nano>(spent[i]).count() / casts;
    };
    state.counters["raycast_objects_ns"] = ns(0);
    state.counters["raycast_world_ns"] = ns(1);
    state.counters["raycast_ratio"] = ns(0) / ns(1);
    state.counters["raycastall_objects_ns"] = ns(2);
    state.counters["raycastall_world_ns"] = ns(3);
    state.counters["raycastall_ratio"] = ns(2) / ns(3);
    state.counters["same_hits"] = found[0] == found[1] && found[2] == found[3] ? 1 : 0;
    std::printf("queries: Raycast game_objects_ns=%.0f physics_world_ns=%.0f ratio=%.3f\n", ns(0),
                ns(1), ns(0) / ns(1));
    std::printf("queries: RaycastAll game_objects_ns=%.0f physics_world_ns=%.0f ratio=%.3f\n",
                ns(2), ns(3), ns(2) / ns(3));
}
BENCHMARK(BM_HuntQuery_SideBySide)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK(BM_HuntQuery_Raycast_GameObjects);
BENCHMARK(BM_HuntQuery_Raycast_PhysicsWorld);
BENCHMARK(BM_HuntQuery_RaycastAll_GameObjects);
BENCHMARK(BM_HuntQuery_RaycastAll_PhysicsWorld);

}  // namespace

BENCHMARK_MAIN();
