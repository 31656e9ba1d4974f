#pragma once
// The first-level tutorial.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class TutorialHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<TutorialHandler> instsnce;
};
