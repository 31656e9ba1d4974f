#pragma once
// The level countdown.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class Timer : public engine::Behaviour {
  public:
    static inline engine::Ref<Timer> timemanager;
};
