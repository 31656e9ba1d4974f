#pragma once
// Float health for characters that fight back: the player, mission enemies (tag "Enemy") and
// attacking animals. Takes damage from bullets ("ApplyDamage" sent up the struck collider's
// parents) and from attackers; the player's death fails the level and freezes the game behind
// the failure panel, an enemy's death counts for the mission objectives.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class AudioSource;
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

class DamageCharacter : public engine::Behaviour {
  public:
    float TotalHealth = 100.f;
    float currentHealth = 0.f;
    engine::Ref<engine::GameObject> DeathObject;  // dead-body template (optional)
    engine::Ref<engine::ui::Image> HealthBar;     // its parent is the bar's frame
    engine::AudioClipPtr hitsound;
    engine::AudioClipPtr deadSound;
    engine::Ref<engine::AudioSource> audioSource;
    bool PlayerDied = false;

    void ApplyDamage(float damageReceived);
    // The second damage entry, reached by name ("Damage"): plays the hit sound whatever the tag
    // and tells a lion's animator it was hit.
    void Damage(float damageReceived);
    void Death();
    void Fail();

    void Start() override;
    static void Reflect(engine::TypeBuilder<DamageCharacter>& t);

  private:
    void ShowFrame(bool on);
    void Hurt(float d);
};
