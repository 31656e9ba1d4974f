#pragma once
// The zombie hunt HUD.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class Game_ui : public engine::Behaviour {
  public:
    static inline engine::Ref<Game_ui> Instance;
};
