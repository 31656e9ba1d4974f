// The animal brains' share of a headless frame: fifty living animals of the content library
// (calm ones and chargers) grazing, wandering, fleeing and charging with their navigation agents,
// senses and clips, on open ground with cover. The same herd without brains and agents is the
// baseline; the difference is what the animals' minds and walks cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/services/Services.hpp"
#include "kits/ai/AnimalAI.hpp"
#include "state/GameStatics.hpp"

namespace {

using namespace engine;

const char* const kHerd[] = {"Stag", "Deer", "Zebra", "Boar", "Wolf",
                             "Lion", "Bear", "Fox",   "Pig",  "Elephant"};

enum class HerdKind { Living, WithoutMinds, MindsOnly, Empty };

void Herd(benchmark::State& state, HerdKind kind) {
    const bool minds = kind == HerdKind::Living || kind == HerdKind::MindsOnly;
    ResetGameStatics();
    Content::SetRoot(std::filesystem::path(LONGSHOT_CONTENT_DIR));
    Random::InitState(5);
    LogCapture quiet;
    Engine engine;
    InstallServices(engine);
    GameObject* ground = engine.CreateGameObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {300, 1, 300};
    for (int i = 0; i < 40; ++i) {  // rocks and trunks that block the view
        GameObject* rock = engine.CreateGameObject("Rock");
        rock->transform().SetPosition(
            {Random::Range(-120.f, 120.f), 1.f, Random::Range(-120.f, 120.f)});
        rock->AddComponent<BoxCollider>()->size = {2, 2, 2};
    }
    GameObject* hunter = engine.CreateGameObject("Player");
    hunter->tag = "Player";
    hunter->layer = 10;
    for (int i = 0; i < 50; ++i) {
        const std::string species = kHerd[i % 10];
        const bool fighter = species == "Wolf" || species == "Lion" || species == "Bear";
        const std::string name = !minds                  ? species
                                 : fighter && i % 3 == 0 ? species + "Charging"
                                                         : species + "Wild";
        const Vector3 at(Random::Range(-100.f, 100.f), 0.f, Random::Range(-100.f, 100.f));
        const Quaternion facing = Quat::Euler(0, Random::Range(0.f, 360.f), 0);
        if (kind == HerdKind::Empty) continue;
        if (kind == HerdKind::MindsOnly) {  // the brain and its agent alone: no model, no clips
            GameObject* go = engine.CreateGameObject(name);
            go->transform().SetPositionAndRotation(at, facing);
            go->AddComponent<NavMeshAgent>();
            go->AddComponent<kits::AnimalAI>()->aggressive =
                name.find("Charging") != std::string::npos;
            continue;
        }
        Instantiate(*Content::Prefab(name), at, facing);
    }
    engine.RunFrames(60, 1.0 / 60.0);
    int frame = 0;
    for (auto _ : state) {
        // The hunter walks a circle and fires now and then, so animals flee and charge.
        const float a = static_cast<float>(frame) * 0.01f;
        hunter->transform().SetPosition({std::cos(a) * 60.f, 0.f, std::sin(a) * 60.f});
        if (minds && frame % 300 == 0) kits::AnimalAI::Noise(hunter->transform().position(), 80.f);
        engine.Frame(1.0 / 60.0);
        ++frame;
    }
    state.counters["brains"] = static_cast<double>(kits::AnimalAI::live().size());
    Content::ClearPrefabCache();
}

void BM_FiftyLivingAnimals(benchmark::State& state) {
    Herd(state, HerdKind::Living);
}
void BM_FiftyAnimalsWithoutMinds(benchmark::State& state) {
    Herd(state, HerdKind::WithoutMinds);
}
// The minds and walks alone (brains, senses, agents) against the same field with no animals.
void BM_FiftyBrainsAndAgents(benchmark::State& state) {
    Herd(state, HerdKind::MindsOnly);
}
void BM_FieldWithoutAnimals(benchmark::State& state) {
    Herd(state, HerdKind::Empty);
}
BENCHMARK(BM_FiftyLivingAnimals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyAnimalsWithoutMinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiftyBrainsAndAgents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldWithoutAnimals)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
