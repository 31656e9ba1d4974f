#pragma once
// Makes a noise the animals hear where its object appears: on the bullet (the report of the
// shot, heard far) and on the impact effects (a strike close by, heard near).
#include "engine/core/Component.hpp"

class NoiseOnSpawn : public engine::Behaviour {
  public:
    float radius = 60.f;
    void Start() override;
    static void Reflect(engine::TypeBuilder<NoiseOnSpawn>& t);
};
