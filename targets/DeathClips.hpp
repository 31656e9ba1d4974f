#pragma once
// Dead bodies of the fighting characters: `dinoDie` plays its "Death" clip at half speed;
// `DestroyObject` plays "deer_died" at `animationSpeed` and removes the body after 5 seconds.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Animation;
}

class dinoDie : public engine::Behaviour {
  public:
    engine::Ref<engine::Animation> anim;
    void Start() override;
    static void Reflect(engine::TypeBuilder<dinoDie>& t);
};

class DestroyObject : public engine::Behaviour {
  public:
    engine::Ref<engine::Animation> anim;
    float animationSpeed = 1.f;
    static constexpr float kLife = 5.f;
    void Start() override;
    static void Reflect(engine::TypeBuilder<DestroyObject>& t);
};
