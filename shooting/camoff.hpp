#pragma once
// Switches its own object off 2.5 seconds of game time after it first runs.
#include "engine/core/Component.hpp"

class camoff : public engine::Behaviour {
  public:
    void Start() override;
    static void Reflect(engine::TypeBuilder<camoff>&) {}
};
