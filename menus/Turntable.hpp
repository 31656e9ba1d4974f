#pragma once
// Turns its object about the vertical at a steady pace in real time (the shop's rifle stand
// keeps turning whatever the time scale).
#include "engine/core/Component.hpp"

class Turntable : public engine::Behaviour {
  public:
    float degreesPerSecond = 20.f;

    void Update() override;
    static void Reflect(engine::TypeBuilder<Turntable>& t);
};
