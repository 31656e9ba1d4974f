#pragma once
// The level countdown.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class Timer : public engine::Behaviour {
  public:
    static inline engine::Ref<Timer> timemanager;
    float time = 0.f;  // seconds left
    static void Reflect(engine::TypeBuilder<Timer>& t);
};
