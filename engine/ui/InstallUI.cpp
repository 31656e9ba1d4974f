/*
 * Adds the event system, the UI system and the save notice to an engine, skipping those already
 * present, so repeated calls are harmless.
 */
#include "engine/ui/InstallUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/SaveNotice.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void InstallUI(Engine& engine) {
    if (!engine.GetSystem<ui::EventSystem>()) engine.AddSystem<ui::EventSystem>();
    if (!engine.GetSystem<ui::UiSystem>()) engine.AddSystem<ui::UiSystem>();
    if (!engine.GetSystem<ui::SaveNotice>()) engine.AddSystem<ui::SaveNotice>();
}

}  // namespace engine
