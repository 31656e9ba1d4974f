#pragma once
// Spins the bullet model about its flight axis, 1000 degrees per second of game time.
#include "engine/core/Component.hpp"

class bulletRotate : public engine::Behaviour {
  public:
    void Update() override;
    static void Reflect(engine::TypeBuilder<bulletRotate>&) {}
};
