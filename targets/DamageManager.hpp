#pragma once
// Hit points of a shot animal; counts kills.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class DamageManager : public engine::Behaviour {
  public:
    // Animals killed so far in the running hunting level.
    static inline int KilledAnimal = 0;
};
