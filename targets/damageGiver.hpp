#pragma once
// An attack volume (a trigger): the player walking into it, or it closing on the player, costs
// 10 health and flashes the HUD's blood overlay for a second.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class damageGiver : public engine::Behaviour {
  public:
    int DamageToGive = 0;
    engine::Ref<engine::GameObject> DamageImage;
    engine::Ref<engine::GameObject> HitFx;
    int DamageHealth = 10;

    static constexpr float kDamage = 10.f;

    void HideImage();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<damageGiver>& t);
};
