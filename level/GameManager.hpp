#pragma once
// The zombie hunt manager.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<GameManager> Instance;
};
