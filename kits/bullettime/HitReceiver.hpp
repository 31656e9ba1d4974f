#pragma once
// A hit receiver makes a collider's object a target for bullets: the flight service spawns its
// hit particle at the struck point and calls OnHit. The base reaction leaves the decay effect
// (a mark that lasts DecayDuration seconds) facing along the shot, slightly downward.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {
class GameObject;
}

namespace kits {

class ActionBullet;

class HitReceiver : public engine::Behaviour {
  public:
    // The target's root; when left empty it becomes the topmost ancestor at creation.
    engine::Ref<engine::GameObject> RootObject;
    engine::Ref<engine::GameObject> ParticleHit;  // spawned by the bullet at the hit point
    engine::Ref<engine::GameObject> DecayEffect;
    float DecayDuration = 10.f;
    std::vector<engine::AudioClipPtr> Sounds;

    // The hit reaction; zones override it and call HitReceiver::OnHit for the base reaction.
    virtual void OnHit(const engine::RaycastHit& hit, ActionBullet& bullet);
    // How deep this zone lies in its target: of the zones of one target that a path crosses,
    // the highest rank takes the hit (ZonePick.hpp). Outer zones are 0.
    virtual int ZoneRank() const { return 0; }
    // A short-lived sound object at the point playing one of Sounds (nothing when empty).
    void PlayHitSound(engine::Vector3 point);

    void Awake() override;
    static void Reflect(engine::TypeBuilder<HitReceiver>& t);
};

// The sound object of a hit: plays a random clip of its list once with a pitch that follows the
// time scale but never drops below one half; removed three seconds after it was made.
class HitSound : public engine::Behaviour {
  public:
    std::vector<engine::AudioClipPtr> Sounds;

    static constexpr float kLife = 3.f;
    static float PitchFor(float timeScale) { return timeScale > 0.5f ? timeScale : 0.5f; }

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<HitSound>& t);
};

}  // namespace kits
