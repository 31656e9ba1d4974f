#pragma once
// Plain value types shared by the physics world and its users. Nothing here mentions Bullet, so
// game-facing headers can include it freely.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>

namespace engine {

// A rigid pose in world space (or in a parent's space for child shapes). Write Pose{position}
// rather than Pose{position, {}}: GLM leaves a quaternion built from {} uninitialised.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Handles are an index plus a generation, so a handle to a destroyed body or shape is detectably
// stale instead of silently naming whatever reused its slot. Zero is never a live handle.
struct BodyId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};
struct ShapeId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ShapeId, ShapeId) = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

// How AddForce / AddTorque interpret their vector (the usual engine meanings):
// Force: mass-scaled and spread over the next step (dv = F*dt/m);
// Acceleration: spread over the next step, mass ignored (dv = F*dt);
// Impulse: mass-scaled, applied at once (dv = F/m);
// VelocityChange: applied at once, mass ignored (dv = F).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bits for BodyDesc::freeze (world axes).
enum FreezeAxis : std::uint8_t {
    FreezeRotationX = 1,
    FreezeRotationY = 2,
    FreezeRotationZ = 4,
    FreezePositionX = 8,
    FreezePositionY = 16,
    FreezePositionZ = 32,
};

// Layer masks: bit i set means layer i takes part in the query.
inline constexpr std::int32_t kAllLayers = -1;
constexpr std::int32_t LayerBit(int layer) {
    return static_cast<std::int32_t>(std::uint32_t{1} << static_cast<unsigned>(layer));
}
constexpr bool MaskHasLayer(std::int32_t mask, int layer) {
    return (mask & LayerBit(layer)) != 0;
}

// Rays longer than this are clamped: an infinite maxDistance is common in game code, and Bullet's
// single-precision bounding-box math breaks down long before float infinity.
inline constexpr float kMaxRayDistance = 1.0e6f;

// One ray hit. `child` is the index of the struck shape in the body's shape list (0 for a body
// with one shape), so the object layer can map a hit on a compound body back to its collider.
struct PhysicsHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    BodyId body;
    int child = 0;
    void* user = nullptr;
};

// A pair reported by PhysicsWorld::TriggerEntries / TriggerExits after a step: `trigger` is the
// body flagged as a trigger, `other` the body that began (or stopped) overlapping it, itself
// possibly a trigger too. The child indices say which shapes of compound bodies touch.
struct TriggerPair {
    BodyId trigger;
    int triggerChild = 0;
    BodyId other;
    int otherChild = 0;
    friend bool operator==(const TriggerPair&, const TriggerPair&) = default;
};

}  // namespace engine
