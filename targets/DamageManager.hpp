#pragma once
// Hit points of a shot animal and its death: the kill is awarded once (coins and the kill count
// in the animal hunt, the zombie-hunt counter in the zombie hunt), the living model is swapped
// for a posed dead-body copy and the score board hears of it.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class DamageManager : public engine::Behaviour {
  public:
    static inline engine::Ref<DamageManager> inst;
    std::vector<engine::Ref<engine::GameObject>> deadbody;  // by kill suffix
    std::vector<engine::AudioClipPtr> hitsound;
    int hp = 100;
    int Score = 10;
    float distancedamage = 0.f;
    // Animals killed so far in the running hunting level.
    static inline int KilledAnimal = 0;
    bool isDead = false;
    static inline engine::Ref<engine::ui::Text> Cash;

    // A zone's hit: a target that still has hit points loses `damage` and dies at 0.
    void ApplyDamage(int damage, engine::Vector3 velosity, float distance, int suffix);
    // The same without the immediate death (the frame check kills it).
    void ApplyDamage(int damage, engine::Vector3 velosity, float distance);
    void Dead(int suffix);
    void AfterDead(int suffix);
    // Gives `destination` the pose of `source`, child by child where the names match.
    static void CopyTransformsRecurse(const engine::Transform& source,
                                      engine::GameObject& destination);

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<DamageManager>& t);

  private:
    void AwardKill();
    bool swapped_ = false;  // the dead body has taken this target's place
};
