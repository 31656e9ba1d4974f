// The shot's frame cost: the range scene with 50 animals (the range's twelve and 38 more along
// the lanes) and a followed bullet in deep slow motion, its look-ahead and the scope readout
// running every frame, headless. The bullet is aimed at a far animal so it is still in flight
// for every iteration.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/content/Settings.hpp"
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

void BM_RangeFrameWithFollowedBullet(benchmark::State& state) {
    ResetGameStatics();
    // The repository's content (set by bench/CMakeLists.txt), wherever the bench is started.
    Content::SetRoot(std::filesystem::path(LONGSHOT_CONTENT_DIR));
    Random::InitState(1);
    {
        Engine engine;
        InstallServices(engine);
        LoadBuildSettings();
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow("Range");
        for (int i = 0; i < 38; ++i) {
            const float side = (i % 2) ? 1.f : -1.f;
            const Vector3 at(side * (35.f + float(i % 5) * 6.f), 0.f, 80.f + float(i) * 12.f);
            Instantiate(*Content::Prefab(kMore[i % 8]), at, Quat::Euler(0, float(i) * 47.f, 0));
        }
        engine.RunFrames(30, 1.0 / 60.0);
        int animals = 0;
        for (DamageManager* d : FindObjectsOfType<DamageManager>()) animals += d ? 1 : 0;

        // A followed bullet at a hippo 230 units away, in the slow motion of the bullet camera.
        GameObject* hippo = GameObject::Find("Hippo");
        const Vector3 from(0, 1.65f, 0);
        const Vector3 to = hippo->transform().position() + Vector3(0, 0.9f, 0);
        GameObject* bullet =
            Instantiate(*Content::Prefab("Bullet"), from, Quat::LookRotation(to - from));
        follow::followChk = true;
        bulletDetector::instance->time->DoSlowotion(0.01f, 400.f);
        bullet->GetComponent<kits::ActionBullet>()->SetEnabled(true);
        Ref<GameObject> alive(bullet);
        engine.RunFrames(5, 1.0 / 60.0);

        for (auto _ : state) {
            engine.Frame(1.0 / 60.0);
            Time::timeScale = 0.01f;  // hold the deep slow motion: the bullet stays in flight
        }
        state.counters["animals"] = animals;
        int seen = 0;
        for (SkinnedMeshRenderer* r : FindObjectsOfType<SkinnedMeshRenderer>())
            seen += r && r->isVisible() ? 1 : 0;
        state.counters["skinned_seen"] = seen;
        state.counters["bullet_in_flight"] = alive ? 1 : 0;
        state.counters["followed"] = follow::followChk ? 1 : 0;
    }
    ResetGameStatics();
}
BENCHMARK(BM_RangeFrameWithFollowedBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
