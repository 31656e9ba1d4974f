#pragma once
// The weapon shop.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class Guns_Selection_KT1 : public engine::Behaviour {
  public:
    // Index of the rifle chosen in the weapon shop.
    static inline int g_no = 0;
};
