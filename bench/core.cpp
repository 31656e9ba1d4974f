// Speed of the engine core: the frame loop, cloning prefabs, loading scenes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

using namespace engine;

namespace {
class Spinner : public Behaviour {
  public:
    float angle = 0.f;
    float speed = 1.f;
    void Update() override { angle += speed * Time::deltaTime; }
    // These strings are also the keys in scene files: BM_LoadScene2000 writes "speed" for its
    // Spinners, so a rename here has to be made there too.
    static void Reflect(TypeBuilder<Spinner>& t) {
        t.field("angle", &Spinner::angle).field("speed", &Spinner::speed);
    }
};
class Tag : public Behaviour {
  public:
    Ref<GameObject> target;
    int value = 0;
    static void Reflect(TypeBuilder<Tag>& t) {
        t.field("target", &Tag::target).field("value", &Tag::value);
    }
};
}  // namespace
LONGSHOT_COMPONENT(Spinner, Behaviour)
LONGSHOT_COMPONENT(Tag, Behaviour)

// 10,000 objects with one Update component each; reported per component update.
static void BM_FrameLoopUpdates(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.CreateGameObject("o")->AddComponent<Spinner>();
    // One untimed frame of zero length takes the work that is done only once after the objects are
    // created, so the loop below measures steady frames.
    engine.Frame(0.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n);
    // Updates per measured second, inverted, is seconds per update: 10,000 updates in 100
    // microseconds give 1e-8, which the console prints as 10n.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A prefab of 20 objects with 40 components (two per object, one holding a reference).
static void BM_InstantiatePrefab(benchmark::State& state) {
    Engine engine;
    GameObject* root = engine.CreateDetached("Prefab");
    engine.Attach(root, engine.prefabStore());
    std::vector<GameObject*> all{root};
    for (int i = 1; i < 20; ++i) {
        GameObject* go = engine.CreateDetached("part" + std::to_string(i));
        // Parents follow a binary heap: part1 and part2 hang under the root, part19 under part9.
        // Since (i - 1) / 2 is below i, the parent is already in the list.
        go->transform().SetParent(&all[static_cast<size_t>(i - 1) / 2]->transform(), false);
        all.push_back(go);
    }
    for (GameObject* go : all) {
        go->AddComponent<Spinner>();
        // This needs a second pass, because all.back() is part19 only once the whole tree exists.
        // Every Tag then refers to an object inside the prefab.
        go->AddComponent<Tag>()->target = all.back();
    }
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.push_back(engine.Instantiate(*root, Vector3(1, 2, 3), Quat::identity()));
        // Clones are destroyed in batches with the clock stopped: at most 256 of them (5,120
        // objects) are alive at once, and the cost of pausing is spread over 256 iterations.
        if (made.size() == 256) {
            state.PauseTiming();
            for (GameObject* m : made) engine.DestroyImmediate(m);
            made.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMicrosecond);

// A scene file of 2,000 objects (with transforms and two components each).
static void BM_LoadScene2000(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "longshot-bench-content";
    fs::create_directories(root / "scenes");
    {
        // The inner block closes this stream, and so flushes the whole text, before the scene is
        // loaded.
        std::ofstream out(root / "scenes" / "Big.json");
        out << "{\"objects\": [";
        for (int i = 0; i < 2000; ++i) {
            // Object 400 gets position [400, 0, 0] and rotation [0, 40, 0]. Every Tag names "Tree
            // 0", that object's own Tag included.
            out << (i ? "," : "") << "{\"name\": \"Tree " << i
                << "\", \"transform\": {\"position\": [" << i << ", 0, " << (i % 50)
                << "], \"rotation\": [0, " << (i % 360) << ", 0]}, \"components\": ["
                << "{\"type\": \"Spinner\", \"speed\": 2.5}, {\"type\": \"Tag\", \"value\": " << i
                << ", \"target\": \"Tree 0\"}]}";
        }
        out << "]}";
        std::ofstream(root / "build.json") << R"({"scenes": ["Big"]})";
    }
    Content::SetRoot(root);
    Engine engine;
    InstallContent(engine);
    for (auto _ : state) SceneManager::LoadSceneNow("Big");
    fs::remove_all(root);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
