#pragma once
// The follow camera that rides behind a bullet.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class follow : public engine::Behaviour {
  public:
    // The camera is following a bullet towards a detected target.
    static inline bool followChk = false;
};
