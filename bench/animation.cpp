// Animation sampling cost: 100 rifles (or animals), each with an Animation of three clips
// (Idle, Shoot, Bolt) of three curves each, on its own object and two children, a grandchild
// rotation among them. The goal is at most 100 us per frame for all 100. Cases: one clip
// playing per object (the usual frame), all three blending (the worst a cross-fade chain
// gives), and the same object count under Animators cross-fading between two states.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

using namespace engine;

namespace {

constexpr int kObjects = 100;
constexpr float kFrame = 1.f / 60.f;

AnimationClipPtr MakeClip(const std::string& name, float length, float phase) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->wrapMode = WrapMode::Loop;
    auto& root = c->AddCurve("", CurveProperty::LocalPosition);
    auto& bolt = c->AddCurve("Bolt/Handle", CurveProperty::LocalRotation);
    auto& mag = c->AddCurve("Magazine", CurveProperty::LocalPosition, Interpolation::Smooth);
    for (int k = 0; k <= 6; ++k) {
        const float t = length * static_cast<float>(k) / 6.f;
        root.AddKey(t, Vector3(0.01f * k, 0.02f * std::sin(phase + k), 0));
        bolt.AddKey(t, Quat::Euler(0, 0, 15.f * k + phase));
        mag.AddKey(t, Vector3(0, -0.05f * (k % 3), 0));
    }
    c->FitLengthToKeys();
    return c;
}

struct World {
    Engine engine;
    AnimationSystem* system = nullptr;
    std::vector<Animation*> players;
    std::vector<Animator*> animators;

    explicit World(bool useAnimator) {
        InstallAnimation(engine);
        system = engine.GetSystem<AnimationSystem>();
        const std::vector<AnimationClipPtr> clips = {
            MakeClip("Idle", 2.f, 0.f), MakeClip("Shoot", 0.4f, 1.f), MakeClip("Bolt", 0.6f, 2.f)};
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"Fire", AnimatorParameterType::Trigger, {}}};
        controller->states = {
            {"Idle", "Idle", 1.f}, {"Shoot", "Shoot", 1.f}, {"Bolt", "Bolt", 1.f}};
        AnimatorTransition fire;
        fire.from = "AnyState";
        fire.to = "Shoot";
        fire.duration = 0.2f;
        fire.conditions = {{"Fire", AnimatorConditionMode::If, 0.f}};
        AnimatorTransition back;
        back.from = "Shoot";
        back.to = "Idle";
        back.hasExitTime = true;
        back.exitTime = 0.8f;
        back.duration = 0.2f;
        controller->transitions = {fire, back};
        controller->Resolve();
        for (int i = 0; i < kObjects; ++i) {
            GameObject* go = engine.CreateGameObject("Rifle " + std::to_string(i));
            GameObject* bolt = engine.CreateGameObject("Bolt", &go->transform());
            engine.CreateGameObject("Handle", &bolt->transform());
            engine.CreateGameObject("Magazine", &go->transform());
            if (useAnimator) {
                auto* a = go->AddComponent<Animator>();
                a->clips = clips;
                a->controller = controller;
                animators.push_back(a);
            } else {
                auto* a = go->AddComponent<Animation>();
                a->playAutomatically = false;
                a->clips = clips;
                players.push_back(a);
            }
        }
        Time::deltaTime = kFrame;
    }
};

void BM_OneClipEach(benchmark::State& state) {
    World w(false);
    for (auto* a : w.players) a->Play("Idle");
    w.system->Step(kFrame);  // binds
    for (auto _ : state) w.system->Step(kFrame);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_OneClipEach)->Unit(benchmark::kMicrosecond);

void BM_ThreeClipsBlending(benchmark::State& state) {
    World w(false);
    for (auto* a : w.players)
        for (const auto& s : a->states()) {
            s->enabled = true;
            s->weight = 1.f / 3.f;
        }
    w.system->Step(kFrame);
    for (auto _ : state) w.system->Step(kFrame);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_ThreeClipsBlending)->Unit(benchmark::kMicrosecond);

void BM_AnimatorsFiring(benchmark::State& state) {
    World w(true);
    w.system->Step(kFrame);
    int frame = 0;
    for (auto _ : state) {
        // Every object fires every 40 frames, staggered: always some in a cross-fade.
        for (int i = 0; i < kObjects; ++i)
            if ((frame + i) % 40 == 0) w.animators[static_cast<size_t>(i)]->SetTrigger("Fire");
        w.system->Step(kFrame);
        ++frame;
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_AnimatorsFiring)->Unit(benchmark::kMicrosecond);

// The whole frame with those players, for scale against the sampling alone.
void BM_EngineFrameWithPlayers(benchmark::State& state) {
    World w(false);
    for (auto* a : w.players) a->Play("Idle");
    for (auto _ : state) w.engine.Frame(kFrame);
}
BENCHMARK(BM_EngineFrameWithPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
