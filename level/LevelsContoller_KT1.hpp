#pragma once
// The hunting level controller: targets, time limit, infrared view.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class LevelsContoller_KT1 : public engine::Behaviour {
  public:
    static inline engine::Ref<LevelsContoller_KT1> instance;
};
