#pragma once
// Puts its object under the physics simulation. Every collider on the object or its children
// (down to the next Rigidbody) becomes part of this one body. The fields are read at each
// physics step, and velocity / angularVelocity are written back after it, so game code may set
// them directly; AddForce and friends take effect at the next step.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine {

class Collider;
class Transform;
class PhysicsSystem;

// Bits of Rigidbody::constraints (world axes), with the usual engine's values.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
  public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};  // radians per second
    int constraints = RigidbodyConstraints::None;

    ~Rigidbody() override;

    bool freezeRotation() const {
        return (constraints & RigidbodyConstraints::FreezeRotation) ==
               RigidbodyConstraints::FreezeRotation;
    }
    void SetFreezeRotation(bool on);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Moves the body to a pose at the next step; a kinematic body moves there as if with the
    // velocity that takes it there in one step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    Vector3 position() const;
    Quaternion rotation() const;

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

  private:
    friend class PhysicsSystem;
    struct Push {
        enum Kind { Force, Torque, AtPosition } kind;
        Vector3 value;
        Vector3 point;
        ForceMode mode;
    };
    // Bookkeeping of the physics system.
    bool registered_ = false;
    bool dirty_ = true;
    Transform* t_ = nullptr;  // ours, cached for the sync loop
    BodyId body_;
    void* record_ = nullptr;
    std::vector<Collider*> parts_;  // colliders in our compound body, by child index
    std::uint64_t poseVersion_ = 0;
    bool builtKinematic_ = false;
    // Values last given to (or read from) the world, to see what game code changed.
    float sentMass_ = 0, sentDrag_ = 0, sentAngularDrag_ = 0;
    bool sentGravity_ = true;
    int sentConstraints_ = 0;
    Vector3 sentVelocity_{0.0f}, sentAngularVelocity_{0.0f};
    std::vector<Push> pushes_;
};

}  // namespace engine
