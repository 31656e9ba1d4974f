#pragma once
// Hooks the physics world into the frame and keeps it in step with the game objects: before each
// fixed step (and before every query) colliders, rigidbodies and character controllers are
// brought up to date with their transforms and fields; the step is exactly Time's
// fixedDeltaTime; dynamic bodies then write their poses and velocities back; and after the step
// OnTriggerEnter goes to the components of both objects of each pair that began to overlap
// (and to the objects of their rigidbodies), disabled behaviours included.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

class CharacterController;
class Collider;
class Engine;
class Rigidbody;

class PhysicsSystem final : public EngineSystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The running engine's physics, or null.
    static PhysicsSystem* Current() { return current_; }
    // The running engine's physics, added to it when it has none. Null only without an engine.
    static PhysicsSystem* Ensure();

    PhysicsWorld& world() { return world_; }
    // A buffer for the hits of one query at a time (queries run on the main thread).
    std::vector<PhysicsHit>& queryHits() { return queryHits_; }

    void OnFixedStep(float dt) override;
    void OnAfterFixedStep() override;

    // Brings the world up to date with the objects (every physics step).
    void Sync();
    // The same for a query between steps: poses, scales and layers always, other fields of
    // colliders that did not move (sizes, centres, isTrigger) only at the next step. Nothing
    // at all is walked when no transform or layer changed since the last sync.
    void SyncForQuery();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(CharacterController& controller);
    void Remove(CharacterController& controller);
    // Follows a teleported transform and changed sizes before a controller moves.
    void SyncController(CharacterController& controller);

    // The collider a world hit names (null when it names none).
    Collider* ColliderOf(const PhysicsHit& hit) const;

  private:
    struct BodyRecord {
        std::vector<Collider*> colliders;  // by child index
    };
    BodyRecord* NewRecord();
    void FreeRecord(void* record);
    bool Settled(const Collider& c) const;
    bool NeedsPose(const Collider& c) const;
    void CheckStructure(Collider& c);
    void Detach(Collider& c);
    void BuildOwnBody(Collider& c);
    void BuildRigidbody(Rigidbody& rb);
    void SyncRigidbody(Rigidbody& rb);
    void SyncColliderPose(Collider& c);
    void PlaceOnBody(Collider& c);
    bool OnlyBodiesMoved() const;
    void SyncMovingBodies();
    void FinishSync();
    void WatchShapes();
    bool ShapesChanged() const;
    void WriteBack();
    void CollectTriggers();

    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<CharacterController*> controllers_;
    std::vector<std::unique_ptr<BodyRecord>> records_;
    std::vector<float> scratch_;
    std::vector<Collider*> moved_;
    std::vector<Collider*> followers_;  // own bodies under a rigidbody, as of the last full sync
    // What each box, sphere and capsule was built from, side by side, for the check of every
    // collider that each step makes while only bodies move (sizes and centres are plain fields
    // a script may change at any time); colliders of other kinds answer through their own check.
    struct ShapeWatch {
        const Collider* collider = nullptr;
        float built[6] = {};
        Collider::ShapeKind kind = Collider::ShapeKind::Other;
        std::uint8_t count = 0;  // of built
        bool trigger = false;
    };
    std::vector<ShapeWatch> watches_;
    std::vector<const Collider*> otherWatches_;
    bool watchesComplete_ = false;  // every collider was built and settled at the last full sync
    std::vector<PhysicsHit> queryHits_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered_;
    bool structureDirty_ = true;
    std::uint64_t syncedAt_ = ~std::uint64_t(0);  // the ChangeStamp the world was last synced at
    std::uint64_t layersSyncedAt_ = ~std::uint64_t(0);  // ... and its layers
    std::uint64_t othersSyncedAt_ = ~std::uint64_t(0);  // ... and its changes but bodies' moves
    bool layersMoved_ = true;  // some layer changed since they were last synced
    static inline PhysicsSystem* current_ = nullptr;
};

}  // namespace engine
