#pragma once
// Adds the engine's services (scene loading, input, UI, physics, tweens, animation, navigation,
// audio and a null renderer) to a new engine, in the order the frame needs them. The game, its
// tests and its benchmarks all start their engines through this one list.
namespace engine {

class Engine;

struct ServiceOptions {
    bool nullAudio = true;     // the silent device (headless runs, tests)
    bool nullRenderer = true;  // a renderer that draws nothing; false when a window brings its own
    bool navigation = true;    // navigation meshes built when a scene loads
};

void InstallServices(Engine& engine, const ServiceOptions& options = {});

}  // namespace engine
