#pragma once
// The animal brain: a calm animal wanders between points of the navigation mesh and grazes in
// between; it senses the hunter by sight (in range, in its field of view, nothing in the way)
// and by noise (a shot or a bullet strike within earshot, the hunter running close by) and then
// flees at a run until it has sensed nothing for a while. An aggressive animal charges the
// hunter instead and attacks with its attack clip: when the attack lands on an object with the
// tag it attacks, it sends "ApplyDamage" with its attack damage to that object. One that has
// his scent (within its scent range) but neither sees nor hears him stalks him at a trot until
// it does. Health is kept here too; at zero health the brain removes itself from the animal.
//
// Movement is the object's NavMeshAgent; clips are the object's Animation. Every choice uses the
// engine's seeded random numbers, so a seed gives the same walks. Senses are checked a few times
// a second, spread over the animals, so fifty of them cost little.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {
class Animation;
class GameObject;
class NavMeshAgent;
}  // namespace engine

namespace kits {

class AnimalAI : public engine::Behaviour {
  public:
    enum class Mind { Grazing, Wandering, Fleeing, Stalking, Charging, Attacking, Dead };

    // Health.
    float startingHealth = 100.f;
    float currentHealth = 0.f;  // the starting health when it wakes, if not set
    // Aggressive mode: charges and attacks instead of fleeing.
    bool aggressive = false;
    std::string attackTag = "Player";  // what it attacks, and the hunter it senses
    // Movement.
    float walkSpeed = 1.6f;
    float runSpeed = 7.f;
    float wanderRadius = 25.f;  // around where it started
    float grazeMin = 3.f;       // seconds of grazing between walks
    float grazeMax = 8.f;
    // Senses.
    float sightRange = 60.f;
    float sightAngle = 140.f;      // field of view, degrees
    float noticeRange = 8.f;       // sensed whatever the view or cover
    float hearingRange = 45.f;     // a shot or a strike within this distance is heard
    float runHearingRange = 15.f;  // the hunter running within this distance is heard
    float runningSpeed = 4.f;      // hunter speed that counts as running
    float senseInterval = 0.25f;   // seconds between looks
    int sightMask = -1;            // what blocks the view (animals and the hunter never do)
    // Fleeing.
    float fleeDistance = 35.f;
    float fleeTime = 8.f;  // seconds without sensing the hunter before it calms down
    // Attacking (aggressive mode).
    float chargeRange = 45.f;  // starts a charge when it senses the hunter this close
    float giveUpRange = 90.f;  // stops chasing beyond this
    float attackRange = 2.5f;
    float attackDamage = 10.f;
    float attackRate = 1.5f;     // seconds between attacks
    float attackLandsAt = 0.4f;  // seconds into the attack clip when the blow lands
    // Stalking (aggressive mode): the hunter's scent carries this far whatever the view; 0
    // leaves the animal to its eyes and ears.
    float scentRange = 0.f;
    float stalkSpeed = 4.f;
    // Clips.
    std::string idleClip = "Idle";
    std::string walkClip = "Walk";
    std::string runClip = "Run";
    std::string attackClip = "Attack";
    std::string deathClip = "Death";
    // Sounds: a roar when a charge starts, a call now and then while calm (the object's
    // AudioSource plays them; none without one).
    std::vector<engine::AudioClipPtr> chargeSounds;
    std::vector<engine::AudioClipPtr> calmSounds;

    Mind mind() const { return mind_; }
    const char* mindName() const;
    int attacksLanded() const { return attacksLanded_; }

    // Damage to the animal (bullets send "ApplyDamage" up the struck collider's parents): a calm
    // animal flees, an aggressive one charges; at zero it is dead and the brain goes.
    void ApplyDamage(float amount);
    // Turns the animal on the hunter (or calms it) from outside, e.g. a level script.
    void SetAggressive(bool on);

    // A noise at `where` heard by every animal within both `radius` and its hearing range.
    static void Noise(engine::Vector3 where, float radius);
    static const std::vector<AnimalAI*>& live() { return live_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<AnimalAI>& t);

  private:
    engine::GameObject* Hunter();
    bool Sees(engine::GameObject& hunter, bool anyDirection = false) const;
    void Sense();
    void Alarm(engine::Vector3 from);
    void Graze();
    void Wander();
    void Flee(engine::Vector3 from);
    void Stalk(engine::Vector3 to);
    void Charge();
    void StepAttack(float dt);
    void Die();
    void Clip(const std::string& name, float fade = 0.25f);
    void FaceHunter(float dt);
    void Sound(const std::vector<engine::AudioClipPtr>& clips);

    Mind mind_ = Mind::Grazing;
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animation> anim_;
    engine::Ref<engine::GameObject> hunter_;
    engine::Vector3 home_{0.f};
    engine::Vector3 threat_{0.f};
    engine::Vector3 hunterLast_{0.f};
    bool hunterSeenBefore_ = false;
    float mindTimer_ = 0.f;    // time left grazing, or fleeing without a new alarm
    float senseTimer_ = 0.f;   // time to the next look
    float attackTimer_ = 0.f;  // time into the current attack
    float attackCooldown_ = 0.f;
    bool blowDealt_ = false;
    int attacksLanded_ = 0;
    std::string clip_;

    static inline std::vector<AnimalAI*> live_;
};

}  // namespace kits
