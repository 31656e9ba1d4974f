#pragma once
// A hint that shows for 5 seconds of game time each time it is enabled.
#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

class OnenableSlider : public engine::Behaviour {
  public:
    void OnEnable() override;
    engine::Routine ShowForAWhile();
    static void Reflect(engine::TypeBuilder<OnenableSlider>& t);
};
