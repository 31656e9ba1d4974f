/*
 * Drives the per-frame animation step: live Animation players advance first and Animators second,
 * both by the same delta. Installing checks for an existing system, so repeated calls leave one in
 * the engine.
 */
#include "engine/animation/AnimationSystem.hpp"

#include "engine/animation/Animation.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void AnimationSystem::OnAfterUpdate() {
    Step(Time::deltaTime);
}

void AnimationSystem::Step(float deltaTime) {
    Animation::Live().ForEach([deltaTime](Animation& a) { a.Advance(deltaTime); });
    Animator::Live().ForEach([deltaTime](Animator& a) { a.Advance(deltaTime); });
}

void InstallAnimation(Engine& engine) {
    if (!engine.GetSystem<AnimationSystem>()) engine.AddSystem<AnimationSystem>();
}

}  // namespace engine
