// Model import costs the game pays when a level starts and while a herd runs: parsing an
// animal's file, building its objects for one more animal, and posing a herd each frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/model/ModelImporter.hpp"
#include "engine/model/ModelInstance.hpp"

namespace {

using namespace engine;

// The repository's content.
const std::filesystem::path kContent = std::filesystem::path(LONGSHOT_CONTENT_DIR);

// Reads a whole file below the content root into memory, in binary mode so that no byte is
// translated. A file that cannot be opened gives an empty vector, not an error, so it is the
// parser that has to report it.
std::vector<std::uint8_t> Bytes(const char* rel) {
    std::ifstream in(kContent / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file is read once before the loop, so the time is that of parsing from memory, without
// reading bear.glb itself from disk.
void BM_ParseAnimalFile(benchmark::State& state) {
    const auto bytes = Bytes("models/animals/bear.glb");
    for (auto _ : state) {
        std::string error;
        auto m = ModelImporter::Parse(bytes, "bear.glb", kContent, &error);
        if (!m) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(m);
    }
    // Turns the time into a throughput: iterations times file size is the number of bytes parsed.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ParseAnimalFile)->Unit(benchmark::kMillisecond);

// The model is loaded once and shared by every elephant, so an iteration pays for the object, its
// two components and Build(), not for the import.
void BM_BuildOneMoreAnimal(benchmark::State& state) {
    Engine engine;
    std::string error;
    ModelPtr model = ModelImporter::Load("models/animals/elephant.glb", kContent, &error);
    if (!model) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        GameObject* go = engine.CreateGameObject("Elephant");
        go->AddComponent<Animation>();
        auto* inst = go->AddComponent<ModelInstance>();
        inst->model = model;
        inst->Build();
        // Removal is kept out of the measured time. It still happens in every iteration, so the
        // scene never holds more than one elephant and late iterations build under the same
        // conditions as early ones.
        state.PauseTiming();
        engine.DestroyImmediate(go);
        state.ResumeTiming();
    }
    ModelImporter::ClearCache();
}
BENCHMARK(BM_BuildOneMoreAnimal)->Unit(benchmark::kMicrosecond);

// A herd of N zebras galloping: one frame of clip sampling.
void BM_PoseHerd(benchmark::State& state) {
    Engine engine;
    InstallAnimation(engine);
    std::string error;
    ModelPtr model = ModelImporter::Load("models/animals/zebra.glb", kContent, &error);
    if (!model) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Animation*> herd;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = engine.CreateGameObject("Zebra");
        auto* anim = go->AddComponent<Animation>();
        // There is no camera in this engine, so culling is switched off to have every zebra posed.
        anim->cullingType = AnimationCullingType::AlwaysAnimate;
        auto* inst = go->AddComponent<ModelInstance>();
        inst->model = model;
        inst->Build();
        // Nothing else here gives the Animation any clips, so Build() has to come before Play().
        anim->Play("Run");
        herd.push_back(anim);
    }
    // Advance() is called directly instead of running an engine frame, which leaves the other
    // systems out of the figure.
    for (auto _ : state)
        for (Animation* a : herd) a->Advance(1.f / 60.f);
    // Counts zebras, not frames: 100 iterations with a herd of 20 make 2,000 items, so the rates
    // of both herd sizes can be compared.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    ModelImporter::ClearCache();
}
BENCHMARK(BM_PoseHerd)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
