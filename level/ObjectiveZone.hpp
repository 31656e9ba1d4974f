#pragma once
// A place a mission objective is about (a post to secure, a captive to free): once the hunter
// has stood within `radius` of it for `holdSeconds` of game time while it is the objective in
// play, the objective is done. One completion only.
#include "engine/core/Component.hpp"

class ObjectiveZone : public engine::Behaviour {
  public:
    float radius = 4.f;
    float holdSeconds = 3.f;
    float held = 0.f;  // seconds the hunter has stood in it so far
    bool done = false;

    void Update() override;
    static void Reflect(engine::TypeBuilder<ObjectiveZone>& t);
};
