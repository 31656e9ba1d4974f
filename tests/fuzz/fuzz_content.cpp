// The scene and prefab reader on hostile files. The input is a scene; an input starting with
// 'P' is a prefab instead (the rest of it), which a fixed scene places and overrides. Every
// bad file must end as one ContentError; anything else escaping is a finding.
#include <cstdint>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "tests/fuzz/FuzzFolder.hpp"

namespace {

using namespace engine;

// Prefabs the fuzzed files can build on: a base with children and components, and a variant.
void WriteFixedContent(const std::filesystem::path& root) {
    fuzz::WriteFile(root / "build.json", R"({"scenes": ["Fuzz", "Place"]})");
    fuzz::WriteFile(root / "prefabs/Animal.json", R"({"name": "Animal", "layer": 2,
        "components": [{"type": "BoxCollider", "size": [1, 2, 3]}, {"type": "AudioSource"}],
        "children": [{"name": "Head", "tag": "Head",
                      "components": [{"type": "SphereCollider", "radius": 0.5}]},
                     {"name": "Body"}]})");
    fuzz::WriteFile(root / "prefabs/Deer.json", R"({"base": "Animal", "name": "Deer",
        "components": [{"type": "BoxCollider", "center": [0, 1, 0]}],
        "children": [{"name": "Body", "remove": true}, {"name": "Tail"}]})");
    fuzz::WriteFile(root / "scenes/Place.json", R"({"objects": [
        {"prefab": "Fuzzed", "name": "Placed", "transform": {"position": [1, 2, 3]},
         "components": [{"type": "BoxCollider", "size": [2, 2, 2]}],
         "children": [{"name": "Head", "tag": "Other"}, {"prefab": "Deer", "name": "Calf"}]}]})");
}

struct World {
    Engine engine;
    std::filesystem::path root = fuzz::ScratchFolder();
    LogCapture quiet;  // the readers' own lines would flood the fuzzer's output
    World() {
        WriteFixedContent(root);
        Content::SetRoot(root);
        InstallContent(engine);
        SceneManager::LoadBuildList();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Never destroyed: at exit the engine would outlive the statics of the libraries it uses.
    static World& world = *new World;
    Content::ClearPrefabCache();
    const bool prefab = size > 0 && data[0] == 'P';
    if (prefab)
        fuzz::WriteFile(world.root / "prefabs/Fuzzed.json", data + 1, size - 1);
    else
        fuzz::WriteFile(world.root / "scenes/Fuzz.json", data, size);
    try {
        SceneManager::LoadSceneNow(prefab ? "Place" : "Fuzz");
        world.engine.Frame(1.0 / 60.0);
    } catch (const ContentError& e) {
        const std::string line = e.what();
        if (line.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    }
    return 0;
}
