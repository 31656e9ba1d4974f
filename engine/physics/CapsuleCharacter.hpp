#pragma once
// A walking capsule for the player: kinematic, moved only by Move, which sweeps the capsule
// through the world (collide and slide), climbs steps up to stepOffset, walks slopes up to
// slopeLimit and keeps to the ground while walking down them. Written on Bullet's convex sweeps.
#include "engine/physics/PhysicsWorld.hpp"

#include <memory>
#include <optional>

namespace engine {

struct CharacterDesc {
    glm::vec3 position{0.0f};  // centre of the capsule
    float radius = 0.5f;
    float height = 2.0f;  // full height including both caps
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees from horizontal
    float skinWidth = 0.01f;   // gap kept between the capsule and what it touches
    int layer = 0;
    std::int32_t collisionMask = kAllLayers;  // layers the capsule is blocked by
    void* user = nullptr;
};

// What the last Move touched.
enum CharacterCollision : unsigned {
    CollidedNone = 0,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4,
};

class CapsuleCharacter {
  public:
    CapsuleCharacter(PhysicsWorld& world, const CharacterDesc& desc);
    ~CapsuleCharacter();
    CapsuleCharacter(const CapsuleCharacter&) = delete;
    CapsuleCharacter& operator=(const CapsuleCharacter&) = delete;

    // Moves by `displacement` (world units, gravity included by the caller), returns the
    // CharacterCollision bits. `dt` is the frame time the move stands for; it only serves
    // Velocity() (zero when dt is not positive).
    unsigned Move(glm::vec3 displacement, float dt);

    bool IsGrounded() const { return grounded_; }
    unsigned Collisions() const { return collisions_; }
    glm::vec3 Velocity() const { return velocity_; }
    glm::vec3 GroundNormal() const { return groundNormal_; }
    glm::vec3 Position() const { return position_; }
    // Teleport; the next Move starts from here, not grounded.
    void SetPosition(glm::vec3 position);

    float Radius() const { return radius_; }
    float Height() const { return height_; }
    void SetDimensions(float radius, float height);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float stepOffset) { stepOffset_ = stepOffset > 0.0f ? stepOffset : 0.0f; }
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    void SetCollisionMask(std::int32_t mask) { mask_ = mask; }

    BodyId Body() const { return body_; }

  private:
    struct SweepHit {
        bool hit = false;
        float distance = 0.0f;  // along the sweep
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };
    SweepHit Sweep(glm::vec3 from, glm::vec3 motion) const;
    bool Walkable(glm::vec3 normal) const;
    bool GroundWalkable(const SweepHit& hit) const;
    bool ClimbableSlope(const SweepHit& hit) const;
    std::optional<glm::vec3> SurfaceNormal(const SweepHit& hit) const;
    void Recover();
    void SlideHorizontal(glm::vec3 motion, unsigned& flags);
    void Rebuild();

    PhysicsWorld& world_;
    struct Shapes;
    std::unique_ptr<Shapes> shapes_;
    BodyId body_;
    ShapeId bodyShape_;
    glm::vec3 position_;
    float radius_, height_, stepOffset_, slopeLimit_, minGroundY_, skin_;
    int layer_;
    std::int32_t mask_;
    void* user_;
    bool grounded_ = false;
    unsigned collisions_ = CollidedNone;
    glm::vec3 velocity_{0.0f};
    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
};

}  // namespace engine
