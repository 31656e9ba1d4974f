// Audio costs: making the code-made clips (done once, on first use, so a long one is a hitch),
// decoding a WAV, and the per-frame pass of the audio system over a forest full of sources.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipGenerators.hpp"
#include "engine/core/Engine.hpp"

using namespace engine;

namespace {

void BM_GenerateClip(benchmark::State& state, const char* name) {
    for (auto _ : state) benchmark::DoNotOptimize(audiogen::Generate(name));
}
BENCHMARK_CAPTURE(BM_GenerateClip, gunshot, "gunshot")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, click, "click")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, bolt, "bolt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GenerateClip, wind, "wind")->Unit(benchmark::kMillisecond);

// Ten seconds of 16-bit stereo at 44.1 kHz, as a level's ambience would be.
void BM_DecodeWav16(benchmark::State& state) {
    const std::uint32_t frames = 441000, bytes = frames * 4;
    std::vector<std::uint8_t> wav(44 + bytes);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4), put32(4, 36 + bytes), std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16), put16(20, 1), put16(22, 2), put32(24, 44100), put32(28, 44100 * 4);
    put16(32, 4), put16(34, 16), std::memcpy(&wav[36], "data", 4), put32(40, bytes);
    for (std::uint32_t i = 0; i < frames * 2; ++i) put16(44 + i * 2, std::uint16_t(i * 37));
    for (auto _ : state) benchmark::DoNotOptimize(AudioClip::FromWavBytes("bed", wav));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes);
}
BENCHMARK(BM_DecodeWav16)->Unit(benchmark::kMillisecond);

// One frame of the audio system with N moving 3D sources (looping calls) and a listener,
// on the null device: the engine-side cost every frame pays whatever the device.
void BM_AudioFrame(benchmark::State& state) {
    Engine engine;
    engine.AddSystem<AudioSystem>(AudioDevice::CreateNull(256));
    GameObject* head = engine.CreateGameObject("Head");
    head->AddComponent<AudioListener>();
    auto call = AudioClip::FromSamples("call", std::vector<float>(44100), 1, 44100);
    std::vector<Transform*> animals;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = engine.CreateGameObject("Deer");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = call;
        s->loop = true;
        s->spatialBlend = 1.f;
        go->SetActive(true);
        animals.push_back(&go->transform());
    }
    float t = 0.f;
    for (auto _ : state) {
        t += 1.f / 60.f;
        for (std::size_t i = 0; i < animals.size(); ++i)
            animals[i]->SetPosition({std::sin(t + float(i)) * 50.f, 0.f, std::cos(t) * 50.f});
        engine.Frame(1.0 / 60.0);
    }
}
BENCHMARK(BM_AudioFrame)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
