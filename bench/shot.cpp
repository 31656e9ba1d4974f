// The shot's frame cost: the range scene with 50 animals (the range's twelve and 38 more along
// the lanes) and a followed bullet in deep slow motion, its look-ahead and the scope readout
// running every frame, headless and with the window. The bullet is aimed at a far animal so it is
// still in flight for every iteration.
#include <benchmark/benchmark.h>

#include "bench/support/OffscreenWindow.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/services/Services.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/InstallUI.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "shooting/TimeManager.hpp"
#include "shooting/bulletDetector.hpp"
#include "shooting/follow.hpp"
#include "state/GameStatics.hpp"
#include "targets/DamageManager.hpp"

namespace {

using namespace engine;

const char* const kMore[] = {"Deer", "Wolf", "Boar", "Pig", "Fox", "Zebra", "ZombieWolf", "Bear"};

// The range with its 50 animals and a followed bullet, 30 frames in; `counters` get what the
// scene holds at the end of the run.
struct RangeShot {
    Ref<GameObject> bullet;
    int animals = 0;

    void Set(Engine& engine) {
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow("Range");
        for (int i = 0; i < 38; ++i) {
            const float side = (i % 2) ? 1.f : -1.f;
            const Vector3 at(side * (35.f + float(i % 5) * 6.f), 0.f, 80.f + float(i) * 12.f);
            Instantiate(*Content::Prefab(kMore[i % 8]), at, Quat::Euler(0, float(i) * 47.f, 0));
        }
        engine.RunFrames(30, 1.0 / 60.0);
        for (DamageManager* d : FindObjectsOfType<DamageManager>()) animals += d ? 1 : 0;

        // A followed bullet at a hippo 230 units away, in the slow motion of the bullet camera.
        GameObject* hippo = GameObject::Find("Hippo");
        const Vector3 from(0, 1.65f, 0);
        const Vector3 to = hippo->transform().position() + Vector3(0, 0.9f, 0);
        GameObject* shot =
            Instantiate(*Content::Prefab("Bullet"), from, Quat::LookRotation(to - from));
        follow::followChk = true;
        bulletDetector::instance->time->DoSlowotion(0.01f, 400.f);
        shot->GetComponent<kits::ActionBullet>()->SetEnabled(true);
        bullet = shot;
        engine.RunFrames(5, 1.0 / 60.0);
    }
    void Frame(Engine& engine) const {
        engine.Frame(1.0 / 60.0);
        Time::timeScale = 0.01f;  // hold the deep slow motion: the bullet stays in flight
    }
    void Count(benchmark::State& state) const {
        state.counters["animals"] = animals;
        int seen = 0;
        for (SkinnedMeshRenderer* r : FindObjectsOfType<SkinnedMeshRenderer>())
            seen += r && r->isVisible() ? 1 : 0;
        state.counters["skinned_seen"] = seen;
        state.counters["bullet_in_flight"] = bullet ? 1 : 0;
        state.counters["followed"] = follow::followChk ? 1 : 0;
    }
};

void BM_RangeFrameWithFollowedBullet(benchmark::State& state) {
    ResetGameStatics();
    // The repository's content.
    Content::SetRoot(std::filesystem::path(LONGSHOT_CONTENT_DIR));
    Random::InitState(1);
    {
        Engine engine;
        InstallServices(engine);
        RangeShot shot;
        shot.Set(engine);
        for (auto _ : state) shot.Frame(engine);
        shot.Count(state);
    }
    ResetGameStatics();
}
// A fixed count: at 1/100 speed 8000 frames are 1.3 s of game time, inside the bullet's flight.
BENCHMARK(BM_RangeFrameWithFollowedBullet)->Unit(benchmark::kMillisecond)->Iterations(8000);

// The same frame drawn by the OpenGL renderer into an offscreen 1280x720 window at a quality
// level (0 low, 2 high; run under Xvfb). The time per iteration includes the GL driver (a
// software one under Xvfb); the counter engine_cpu_ms is the engine's own part: the main
// thread's CPU time of the frame less its CPU time in the backend's calls to the driver (the
// shadow cascades' fitting, which the backend does, counted back in). The driver's own threads
// are not counted; driver_ms is the wall time of the backend's calls.
void BM_RangeFrameWithFollowedBullet_Window(benchmark::State& state) {
    ResetGameStatics();
    Content::SetRoot(std::filesystem::path(LONGSHOT_CONTENT_DIR));
    Random::InitState(1);
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    {
        Engine engine;
        auto host = benchsupport::OpenOffscreenWindow(engine, state);
        if (!host) return;
        RangeShot shot;
        shot.Set(engine);
        RenderSystem* render = RenderSystem::Current();
        std::vector<double> own;
        double driver = 0.0, build = 0.0, shadow = 0.0;
        for (auto _ : state) {
            const double start = ThreadCpuMs();
            shot.Frame(engine);
            const double cpu = ThreadCpuMs() - start;
            const double backend = render->backendCpuMs() - host->backend().stats().shadowMs;
            own.push_back(cpu - backend);
            driver += render->backendMs();
            build += render->buildMs();
            shadow += host->backend().stats().shadowMs;
        }
        shot.Count(state);
        std::sort(own.begin(), own.end());
        double sum = 0.0;
        for (double ms : own) sum += ms;
        state.counters["engine_cpu_ms"] = own.empty() ? 0.0 : sum / double(own.size());
        state.counters["engine_cpu_median_ms"] = own.empty() ? 0.0 : own[own.size() / 2];
        state.counters["driver_ms"] = own.empty() ? 0.0 : driver / double(own.size());
        state.counters["build_ms"] = own.empty() ? 0.0 : build / double(own.size());
        state.counters["shadow_fit_ms"] = own.empty() ? 0.0 : shadow / double(own.size());
    }
    QualitySettings::SetQualityLevel(2);
    ResetGameStatics();
}
BENCHMARK(BM_RangeFrameWithFollowedBullet_Window)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
