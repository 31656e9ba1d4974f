#pragma once
// The guard dog: idle beyond `max_followdistance`, chasing the player inside it, biting at its
// stopping distance once every `punchRate` seconds of scaled time in reach. A bite opens the bite
// volume `enemycol` from 0.5 to 1.5 seconds after it starts (a damage component on that volume
// does the harm) and the bark loops again when it closes.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class Animator;
class AudioSource;
class CapsuleCollider;
class GameObject;
class NavMeshAgent;
}  // namespace engine

class PrisonDogcontroller : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::AudioSource> audio;
    float distance = 0.f;
    engine::Ref<engine::GameObject> Target;
    bool dead = false;
    float navstopdistance = 2.f;
    bool canPunch = false;
    bool punch = false;
    float punchRate = 0.f;
    float rate = 0.f;
    float YPrevAngle = 0.f;
    float m_Yaw = 0.f;
    float max_followdistance = 25.f;
    engine::Ref<engine::CapsuleCollider> enemycol;
    engine::AudioClipPtr barksound;
    engine::AudioClipPtr runningsound;
    engine::AudioClipPtr attacksound;

    static constexpr float kReachSlack = 0.3f;
    int bites() const { return bites_; }

    void UpdateRotation();
    void re_oncollider();
    void re_offcollider();

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<PrisonDogcontroller>& t);

  private:
    void Bite();
    int bites_ = 0;
};
