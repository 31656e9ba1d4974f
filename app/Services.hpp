#pragma once
// Adds the engine's services (scene loading, physics, audio, input, UI, animation, tweens,
// rendering) to a new engine, in the order the frame needs them.
namespace engine {
class Engine;
}

namespace longshot {

struct ServiceOptions {
    bool headless = true;  // null audio device and null renderer
};

void InstallServices(engine::Engine& engine, const ServiceOptions& options);

}  // namespace longshot
