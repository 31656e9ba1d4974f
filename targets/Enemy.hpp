#pragma once
// A simple wanderer of the mission levels: every 100 to 499 frames it picks a random point of
// the map and either runs there or idles, turning toward it; gravity pulls it down while it is
// off the ground.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

class Enemy : public engine::Behaviour {
  public:
    float GravityMult = 1.f;
    float Slip = 10.f;
    float fallvelocity = 0.f;
    engine::Vector3 moveDirection{0.f};
    engine::Ref<engine::Transform> Myself;
    float Speed = 3.f;
    std::vector<engine::AudioClipPtr> footstepSound;
    engine::Vector3 targetPosition{0.f};
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    int state = 0;
    engine::Ref<engine::CharacterController> characterController;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    bool GroundChecking();

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<Enemy>& t);
};

// Spawns its projectile template where it stands (bound to an animation event or a button).
class fireOn : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> bullet;
    void fire();
    static void Reflect(engine::TypeBuilder<fireOn>& t);
};

// Data holders of the cover characters; no behaviour of their own.
namespace ThirdPersonCover {
class HitEffect : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Effect;
    float DestroyAfter = 5.f;  // never below 0
    void Awake() override;
    static void Reflect(engine::TypeBuilder<HitEffect>& t);
};
class Animal_Detection : public engine::Behaviour {
  public:
    static void Reflect(engine::TypeBuilder<Animal_Detection>&) {}
};
}  // namespace ThirdPersonCover
