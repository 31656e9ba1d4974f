#pragma once
// The blood overlay for blows that reach the hunter by message: an animal's attack sends
// "ApplyDamage" to the object it strikes, which his DamageCharacter takes; this component on
// the same object hears the same message and flashes the HUD's blood overlay for a second, as
// an attack volume (damageGiver) does for its own contacts.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class HurtOverlay : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> DamageImage;  // the HUD's BloodImage, taken when it starts
    float showSeconds = 1.f;

    void ApplyDamage(float damageReceived);
    void HideImage();

    void Start() override;
    static void Reflect(engine::TypeBuilder<HurtOverlay>& t);
};
