/*
 * Keeps an animal name in one static string, empty until set.
 */
#pragma once
// The Forest level board.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class LevelSelection_KT1 : public engine::Behaviour {
  public:
    static inline std::string AnimalName;
};
