/*
 * Ends the time-scale holds from the engine's scene-unloading callback; installing it again on the
 * same engine adds no second copy.
 */
#include "state/SceneHolds.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/EngineSystem.hpp"
#include "state/TimeScaleRule.hpp"

namespace {

class SceneHolds : public engine::EngineSystem {
  public:
    void OnSceneUnloading(engine::Scene&) override { timescale::EndAll(); }
};

}  // namespace

void InstallSceneHolds(engine::Engine& engine) {
    if (!engine.GetSystem<SceneHolds>()) engine.AddSystem(std::make_unique<SceneHolds>());
}
