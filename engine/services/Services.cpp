/*
 * Builds up a new engine by running each service's installer in a fixed sequence, with the options
 * choosing whether navigation and the null renderer are added and whether audio is forced onto its
 * null device. When nullRenderer is false no render system is added here, so the caller has to
 * supply one.
 */
#include "engine/services/Services.hpp"

#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/InstallUI.hpp"

namespace engine {

void InstallServices(Engine& engine, const ServiceOptions& options) {
    InstallContent(engine);
    InstallInput(engine);
    InstallUI(engine);
    PhysicsSystem::Ensure();
    InstallTween(engine);
    InstallAnimation(engine);
    if (options.navigation) {
        InstallNavigation(engine);
        // Must follow InstallNavigation: the system is looked up and dereferenced without a null
        // check.
        engine.GetSystem<NavigationSystem>()->bakedFolder = Content::Root() / "nav";
    }
    AudioDeviceOptions audio;
    audio.forceNull = options.nullAudio;
    AudioSystem::Install(engine, audio);
    if (options.nullRenderer) {
        // Nothing reads a headless frame's counts: cull only, so animations know what is seen.
        auto backend = std::make_unique<NullBackend>();
        backend->SetCounting(false);
        engine.AddSystem<RenderSystem>(std::move(backend));
    }
}

}  // namespace engine
