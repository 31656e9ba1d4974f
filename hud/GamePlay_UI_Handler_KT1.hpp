#pragma once
// The gameplay HUD: coins, kills, pause flow, shot messages and results.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class GamePlay_UI_Handler_KT1 : public engine::Behaviour {
  public:
    static inline engine::Ref<GamePlay_UI_Handler_KT1> instance;
};
