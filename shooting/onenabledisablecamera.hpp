#pragma once
// While the camera carrying this is on, the first-person camera's audio listener is off, so
// only one listener hears.
#include "engine/core/Component.hpp"

class onenabledisablecamera : public engine::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<onenabledisablecamera>&) {}
};
