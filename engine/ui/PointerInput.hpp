#pragma once
// The event system's default pointer source: the engine's input module. Touches when any finger
// is down (each finger its own pointer), the mouse's left button otherwise.
#include "engine/ui/EventSystem.hpp"

namespace engine::ui {

PointerSource InputPointerSource();

}  // namespace engine::ui
