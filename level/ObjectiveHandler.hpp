#pragma once
// Mission objectives of a level.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class ObjectiveHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<ObjectiveHandler> instance;
};
