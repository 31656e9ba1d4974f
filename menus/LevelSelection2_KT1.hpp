#pragma once
// The Desert level board.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class LevelSelection2_KT1 : public engine::Behaviour {
  public:
    static inline std::string AnimalName;
};
