#pragma once
// Dresses the gameplay scene for the chosen environment and mode.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class Game_Controller_KT1 : public engine::Behaviour {
  public:
    // Environment and mode flags chosen in the menus. The environment flags are not kept
    // exclusive by their writers; every reader tests each one by itself.
    static inline bool Forest = false;
    static inline bool Snow = false;
    static inline bool Desert = false;
    static inline bool easy = false;
    static inline bool challenge = false;
};
