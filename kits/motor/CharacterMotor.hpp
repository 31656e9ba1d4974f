#pragma once
// The character motor: walks, jumps and falls on the CharacterController of its object. The
// player's input layer writes what the player wants (a move direction in world space of length
// up to 1, the jump flag, a boost factor for sprinting); the motor turns it into a velocity with
// acceleration on the ground and less of it in the air, gravity and a capped fall speed.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class CharacterController;
}

namespace kits {

class CharacterMotor : public engine::Behaviour {
  public:
    // Wanted by the player.
    engine::Vector3 inputMoveDirection{0.f};  // world space, length 0..1
    bool inputJump = false;                   // held
    float boostMult = 1.f;                    // speed factor (sprinting)

    // Tuning.
    bool canControl = true;
    float maxForwardSpeed = 4.f;  // units per second
    float maxSidewaysSpeed = 3.5f;
    float maxBackwardsSpeed = 3.f;
    float maxGroundAcceleration = 30.f;  // units per second per second
    float maxAirAcceleration = 8.f;
    float gravity = 20.f;
    float maxFallSpeed = 30.f;
    bool jumpEnabled = true;
    float jumpHeight = 1.f;  // apex above the take-off point

    // The velocity of the last move as the world let it happen (blocked parts removed).
    engine::Vector3 velocity() const { return velocity_; }
    bool grounded() const { return grounded_; }
    bool jumping() const { return jumping_; }

    // The horizontal speed wanted for a direction given in world space (its length scales it).
    engine::Vector3 DesiredHorizontalVelocity() const;

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<CharacterMotor>& t);

  private:
    engine::Ref<engine::CharacterController> controller_;
    engine::Vector3 velocity_{0.f};
    bool grounded_ = false;
    bool jumping_ = false;
    bool jumpHeldBefore_ = false;
};

}  // namespace kits
