/*
 * Fills a new engine with its services; the headless option alone decides whether audio gets the
 * null device and whether a renderer is added here.
 */
#include "app/Services.hpp"

#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/nav/NavigationSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/InstallUI.hpp"

namespace longshot {

void InstallServices(engine::Engine& engine, const ServiceOptions& options) {
    engine::InstallContent(engine);
    engine::InstallInput(engine);
    engine::InstallUI(engine);
    engine::PhysicsSystem::Ensure();
    engine::InstallTween(engine);
    engine::InstallAnimation(engine);
    engine::InstallNavigation(engine);
    engine::AudioDeviceOptions audio;
    audio.forceNull = options.headless;
    engine::AudioSystem::Install(engine, audio);
    // With a window nothing is added here, because the window host adds its own render system when
    // it opens; a second one would double it.
    if (options.headless)
        engine.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullBackend>());
}

}  // namespace longshot
