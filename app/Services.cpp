#include "app/Services.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"

namespace longshot {

void InstallServices(engine::Engine& engine, const ServiceOptions& options) {
    engine::InstallContent(engine);
    engine::AudioSystem::Install(engine, {.forceNull = options.headless});
}

}  // namespace longshot
