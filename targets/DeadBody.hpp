#pragma once
// A dead-body template: spawned where a target died, it wears the living target's model (the
// same mesh, texture and tint), takes its pose and then plays its fall. Body kills, random kills
// and head or organ kills use templates with different falls.
#include <string>

#include "engine/core/Component.hpp"

namespace engine {
class ModelInstance;
}

class DeadBody : public engine::Behaviour {
  public:
    std::string clip = "Death";
    float speed = 1.f;    // how fast it falls
    float startAt = 0.f;  // where in the fall it starts (0..1)

    // Puts the living model on this body (nothing when it already has one).
    void Dress(const engine::ModelInstance& living);

    void Start() override;
    static void Reflect(engine::TypeBuilder<DeadBody>& t);
};
