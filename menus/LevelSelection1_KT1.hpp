#pragma once
// The level board of the second environment list and the zombie-hunt mode choices.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class LevelSelection1_KT1 : public engine::Behaviour {
  public:
    // 1-based number of the zombie-hunt level being played.
    static inline int levelnum = 0;
    // Which level list the mode screen opens: 1 the zombie list, 2 the animal-hunt list.
    static inline int num = 0;
    // 1 when kills are counted by the zombie hunt instead of the animal hunt.
    static inline int mod = 0;
    // Name handed to SelectLevelAnimal; empty stands for "none".
    static inline std::string AnimalName;
};
