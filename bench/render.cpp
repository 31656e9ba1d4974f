// Cost of building the frame's draw lists on the CPU, the part every run pays (headless runs
// too): a hunting ground of 2,000 trees of two meshes, 300 rocks and 20 animals seen by the
// first-person camera and the infrared overlay camera, with snow falling. The goal is well under
// 2 ms per frame for the draw lists, so the GPU (or the null backend) sets the pace.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"

using namespace engine;

namespace {

struct Ground {
    Engine engine;
    NullBackend backend{{1280, 720}};
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
    ParticleSystem* snow = nullptr;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;

    Ground() {
        system = &engine.AddSystem<RenderSystem>(backend);
        GameObject* cam = engine.CreateGameObject("FPSCamera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        GameObject* overlay = engine.CreateGameObject("AnimalCamera", &cam->transform());
        auto* animals = overlay->AddComponent<Camera>();
        animals->depth = 1;
        animals->clearFlags = CameraClear::Depth;
        animals->cullingMask = 1 << 8;
        camera->cullingMask = ~(1 << 8);

        meshes = {MeshFactory::Cylinder(0.3f, 3, 8), MeshFactory::Cone(2, 7, 10),
                  MeshFactory::Sphere(1, 10, 6), MeshFactory::Capsule(0.5f, 2, 12, 4)};
        for (int i = 0; i < 4; ++i)
            materials.push_back(std::make_shared<Material>(ShaderKind::Lit));
        std::uint32_t seed = 3;
        auto rnd = [&] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1 << 24);
        };
        auto prop = [&](int kind, Vector3 p, int layer = 0) {
            GameObject* go = engine.CreateGameObject("Prop");
            go->layer = layer;
            go->transform().SetPosition(p);
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = meshes[size_t(kind)];
            r->SetMaterial(materials[size_t(kind)]);
        };
        for (int i = 0; i < 1000; ++i) {
            Vector3 p(rnd() * 800 - 400, 0, rnd() * 800 - 400);
            prop(0, p);
            prop(1, p + Vector3(0, 5, 0));
        }
        for (int i = 0; i < 300; ++i) prop(2, {rnd() * 600 - 300, 0, rnd() * 600 - 300});
        for (int i = 0; i < 20; ++i) prop(3, {rnd() * 200 - 100, 1, rnd() * 200 + 20}, 8);

        GameObject* flakes = engine.CreateGameObject("Snowfalling", &cam->transform());
        snow = flakes->AddComponent<ParticleSystem>();
        snow->shape = ParticleShape::Box;
        snow->shapeBox = {40, 30, 1};
        snow->emissionRate = 400;
        snow->startLifetime = 8;
        snow->maxParticles = 4000;
        snow->simulationSpace = SimulationSpace::World;
        engine.RunFrames(600, 1.0 / 60.0);  // 10 s: the snow reaches its steady count
    }
};

void BM_RenderFrameHuntingGround(benchmark::State& state) {
    Ground g;
    float yaw = 0;
    for (auto _ : state) {
        yaw += 0.5f;
        g.camera->transform().SetEulerAngles({5, yaw, 0});
        g.engine.Frame(1.0 / 60.0);
        benchmark::DoNotOptimize(g.backend.stats().drawCalls);
    }
    state.counters["drawCalls"] = g.backend.stats().drawCalls;
    state.counters["triangles"] = double(g.backend.stats().triangles);
    state.counters["particles"] = g.snow->particleCount();
}
BENCHMARK(BM_RenderFrameHuntingGround)->Unit(benchmark::kMicrosecond);

// The draw lists alone for one camera (no simulation, no frame loop).
void BM_BuildPass(benchmark::State& state) {
    Ground g;
    for (auto _ : state) {
        CameraPass pass = g.system->BuildPass(*g.camera);
        benchmark::DoNotOptimize(pass.items.data());
    }
}
BENCHMARK(BM_BuildPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
