#pragma once
// The main menu controller and its scene loading.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class MainMenuScript_Kvo : public engine::Behaviour {
  public:
    static inline engine::Ref<MainMenuScript_Kvo> instance;
    // Value written to "Selection"; no component changes it.
    static inline int index = 0;
};
