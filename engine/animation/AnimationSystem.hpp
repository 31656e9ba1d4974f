#pragma once
// Advances and samples every enabled clip player and animator once a frame, in step 5 after
// Update, delayed calls and routines, and after tweens (so a clip wins over a tween on the same
// property). Time is the frame's scaled delta.
#include "engine/core/EngineSystem.hpp"

namespace engine {

class Engine;

class AnimationSystem final : public EngineSystem {
  public:
    static constexpr int kOrder = 200;  // tweens run at 100

    AnimationSystem() { order = kOrder; }
    void OnAfterUpdate() override;
    // Advances by `deltaTime` now (the frame step; benchmarks call it directly).
    void Step(float deltaTime);
};

// Adds the animation system to the engine (once).
void InstallAnimation(Engine& engine);

}  // namespace engine
