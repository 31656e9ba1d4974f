#pragma once
// The player's walking capsule as a component: Move sweeps it through the world (collide and
// slide, steps up to stepOffset, slopes up to slopeLimit) and moves the object with it. The
// capsule stays upright whatever the object's rotation; `center` is in the object's space.
#include <memory>

#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCharacter;

// What Move touched (bits).
namespace CollisionFlags {
constexpr unsigned None = 0;
constexpr unsigned Sides = 1;
constexpr unsigned Above = 2;
constexpr unsigned Below = 4;
}  // namespace CollisionFlags

class CharacterController : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    Vector3 center{0.0f};
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    // Gap kept from what the capsule touches (capped at 0.02 units so it never floats visibly).
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    CharacterController();
    ~CharacterController() override;

    // Moves by `motion` (world units, gravity up to the caller); returns CollisionFlags bits.
    unsigned Move(Vector3 motion);
    // Walks at `speed` (units per second, Y ignored) with gravity; true when grounded.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const;
    Vector3 velocity() const;
    unsigned collisionFlags() const;

    void OnEnable() override;
    void OnDisable() override;
    bool OwnsBody() const override { return true; }
    ColliderShape BuildShape(PhysicsWorld&, Vector3) const override { return {}; }
    void ShapeParams(std::vector<float>& out) const override { out.clear(); }

    static void Reflect(TypeBuilder<CharacterController>& t);

  private:
    friend class PhysicsSystem;
    std::unique_ptr<CapsuleCharacter> capsule_;
    std::uint64_t moveVersion_ = 0;  // our transform's version after our last move
    float fallSpeed_ = 0.0f;         // SimpleMove's gravity
    unsigned flags_ = CollisionFlags::None;
};

}  // namespace engine
