#include "app/Services.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"

namespace longshot {

void InstallServices(engine::Engine& engine, const ServiceOptions& options) {
    engine::InstallContent(engine);
    engine::AudioDeviceOptions audio;
    audio.forceNull = options.headless;
    engine::AudioSystem::Install(engine, audio);
}

}  // namespace longshot
