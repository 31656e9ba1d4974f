#pragma once
namespace engine {

class Engine;

// Adds the UI's event system (pointer events) and UI system (the draw list); once only.
void InstallUI(Engine& engine);

}  // namespace engine
