#pragma once
// The hunting level controller: targets, time limit, infrared view.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class LevelsContoller_KT1 : public engine::Behaviour {
  public:
    static inline engine::Ref<LevelsContoller_KT1> instance;
    // Time limit in seconds per level index (the briefing names it).
    std::vector<float> TimeCount;
    // The infrared view is on (the boss hunt's outcome depends on it).
    bool isInfrared = false;
};
