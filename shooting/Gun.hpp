#pragma once
// The rifle: state cycle, ammunition and zoom. Shared state lives here for every scene.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class Gun : public engine::Behaviour {
  public:
    // The rifle of the current rifle view; stored when it first runs.
    static inline engine::Ref<Gun> instance;
    // The bullet camera is to leave the bullet because its path holds no target.
    static inline bool camDetachChk = false;
};
