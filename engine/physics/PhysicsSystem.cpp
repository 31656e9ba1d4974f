/*
 * Keeps the physics world in step with the registered colliders, rigidbodies and character
 * controllers, and carries the results back. Colliders and rigidbodies are only marked when
 * registered; the next sync finds each collider's owner, puts it into that rigidbody's compound
 * body or gives it its own, then sends poses and changed settings. A fixed step runs Sync, the
 * world's step, WriteBack and CollectTriggers in that order, and OnAfterFixedStep delivers the
 * trigger calls. Versions and change stamps remembered from one sync let the next skip what has
 * not changed.
 */
#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <cmath>

#include <exception>

#include "engine/core/ChangeStamp.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCharacter.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/TerrainCollider.hpp"

// The physics components register here: this file is linked into every program that uses
// physics at all, so content can name them even where no code mentions them.
LONGSHOT_COMPONENT_NAMED(engine::Collider, engine::Behaviour, "Collider")
LONGSHOT_COMPONENT_NAMED(engine::BoxCollider, engine::Collider, "BoxCollider")
LONGSHOT_COMPONENT_NAMED(engine::SphereCollider, engine::Collider, "SphereCollider")
LONGSHOT_COMPONENT_NAMED(engine::CapsuleCollider, engine::Collider, "CapsuleCollider")
LONGSHOT_COMPONENT_NAMED(engine::MeshCollider, engine::Collider, "MeshCollider")
LONGSHOT_COMPONENT_NAMED(engine::TerrainCollider, engine::Collider, "TerrainCollider")
LONGSHOT_COMPONENT_NAMED(engine::CharacterController, engine::Collider, "CharacterController")
LONGSHOT_COMPONENT_NAMED(engine::Rigidbody, engine::Component, "Rigidbody")

namespace engine {

namespace {

// Expresses b, given in a's space, in the space a is given in. With a at (1, 0, 0) turned 90
// degrees about Z and b at (1, 0, 0), the result lies at (1, 1, 0). Normalizing keeps rounding
// from building up in the rotation.
Pose Compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, glm::normalize(a.rotation * b.rotation)};
}
Pose WorldPose(const Transform& t) {
    return {t.position(), t.rotation()};
}

// Where `t` sits on the body of `body` (t itself or one of its descendants), from the local poses
// in between alone: moving the body cannot change it, not even by rounding far from the origin.
// Scales of the parents stretch the offsets as they do in the world.
Pose PoseOnBody(const Transform& t, const Transform& body) {
    if (&t == &body) return {};
    Vector3 position = t.localPosition();
    Quaternion rotation = t.localRotation();
    for (const Transform* p = t.parent(); p && p != &body; p = p->parent()) {
        // Each parent scales, turns and then shifts the offset. A child at x = 3 under a parent at
        // x = 1 with scale 2 ends up at 1 + 2 * 3 = 7.
        position = p->localPosition() + p->localRotation() * (p->localScale() * position);
        rotation = p->localRotation() * rotation;
    }
    // The body's scale is applied but not its position or rotation, because the result is relative
    // to the body.
    return {body.lossyScale() * position, glm::normalize(rotation)};
}

// The newest change of a local pose from `t` up to `body`, excluding the body's own.
std::uint64_t NewestChangeOnBody(const Transform& t, const Transform& body) {
    // Stays 0 for a collider on the rigidbody's own object, so moving that object never counts as
    // moving the shape on the body.
    std::uint64_t newest = 0;
    for (const Transform* p = &t; p && p != &body; p = p->parent())
        newest = std::max(newest, p->localVersion());
    return newest;
}

// Translated flag by flag, so the component's constants and the world's need not have the same
// values.
std::uint8_t FreezeBits(int constraints) {
    namespace RC = RigidbodyConstraints;
    std::uint8_t bits = 0;
    if (constraints & RC::FreezePositionX) bits |= FreezePositionX;
    if (constraints & RC::FreezePositionY) bits |= FreezePositionY;
    if (constraints & RC::FreezePositionZ) bits |= FreezePositionZ;
    if (constraints & RC::FreezeRotationX) bits |= FreezeRotationX;
    if (constraints & RC::FreezeRotationY) bits |= FreezeRotationY;
    if (constraints & RC::FreezeRotationZ) bits |= FreezeRotationZ;
    return bits;
}

// The nearest live Rigidbody on the collider's object or above it.
Rigidbody* FindOwner(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        // The collider's own object is searched first. Inactive or disabled rigidbodies are passed
        // over, so an enabled one further up can own the collider.
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

// The numbers a collider's shape was built from.
std::span<const float> BuiltParams(const float* inlined, std::size_t count,
                                   const std::vector<float>& more) {
    // The limit must match Collider::kInlineParams. CheckStructure stores a count of 9 for any
    // longer list, which leads to the vector here.
    if (count <= 8) return {inlined, count};
    return more;
}

template <typename T>
void EraseOne(std::vector<T*>& v, T* item) {
    // Keeps the order of the rest and ignores an item that is not in the list, so Remove can call
    // it without checking for membership.
    auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end()) v.erase(it);
}

void SendTriggerEnter(GameObject& target, Collider& other) {
    if (!target.activeInHierarchy()) return;
    // The receivers are copied first because a handler may add or destroy components while we
    // loop. One destroyed in the meantime gives null below and is skipped.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target.components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c) continue;
        // A standard exception from one component is logged, and the remaining components still
        // get their call.
        try {
            c->OnTriggerEnter(other);
        } catch (const std::exception& e) {
            LogError("{}.OnTriggerEnter on '{}' failed: {}", c->type().name, target.name, e.what());
        }
    }
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    // Picks up gravity that was set before any system existed.
    world_.SetGravity(Physics::gravity());
    current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
    // Components may outlive us; make them forget the world.
    for (Collider* c : colliders_) {
        c->registered_ = false;
        c->owner_ = c->compound_ = nullptr;
        c->body_ = {};
    }
    for (Rigidbody* rb : rigidbodies_) {
        // Pairs with AddBodyMark in Add, since Remove will not run for this rigidbody any more.
        rb->t_->RemoveBodyMark();
        rb->registered_ = false;
        rb->body_ = {};
        rb->parts_.clear();
    }
    // The capsules were created in world_, so they go while it still exists; members are destroyed
    // after this body ends.
    for (CharacterController* cc : controllers_) cc->capsule_.reset();
    if (current_ == this) current_ = nullptr;
}

PhysicsSystem* PhysicsSystem::Ensure() {
    if (current_) return current_;
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // A system the engine already has is used before a new one is made. In the last case the
    // constructor sets current_ itself.
    if (auto* existing = engine->GetSystem<PhysicsSystem>()) return current_ = existing;
    return &engine->AddSystem<PhysicsSystem>();
}

PhysicsSystem::BodyRecord* PhysicsSystem::NewRecord() {
    // Each record has its own allocation, so the pointer given to a body as user data stays valid
    // when the list grows.
    records_.push_back(std::make_unique<BodyRecord>());
    return records_.back().get();
}

void PhysicsSystem::FreeRecord(void* record) {
    if (!record) return;
    auto it = std::find_if(records_.begin(), records_.end(),
                           [record](const auto& r) { return r.get() == record; });
    if (it == records_.end()) return;
    // The order of records has no meaning, so the last one fills the gap and nothing else has to
    // shift.
    std::swap(*it, records_.back());
    records_.pop_back();
}

Collider* PhysicsSystem::ColliderOf(const PhysicsHit& hit) const {
    const auto* record = static_cast<const BodyRecord*>(hit.user);
    // The child index counts the shapes on the body, so record->colliders must list its colliders
    // in the order their shapes were added.
    if (!record || hit.child < 0 || hit.child >= static_cast<int>(record->colliders.size()))
        return nullptr;
    return record->colliders[hit.child];
}

// --- Registration -----------------------------------------------------------------------------

void PhysicsSystem::Add(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    // Nothing is created yet: with built_ false the collider is not settled, and the next sync
    // builds it.
    c.built_ = false;
    c.ownerCheck_ = true;
    c.t_ = &c.transform();
    c.go_ = &c.gameObject();
    colliders_.push_back(&c);
    structureDirty_ = true;
}

void PhysicsSystem::Remove(Collider& c) {
    if (!c.registered_) return;
    // Detach needs compound_, body_ and record_ as they were, so it comes before the bookkeeping
    // is reset.
    Detach(c);
    EraseOne(colliders_, &c);
    EraseOne(followers_, &c);
    // The watch lists may still point at this collider. The flag sends the next sync down the full
    // path, which refills them without reading the old entries.
    structureDirty_ = true;
    c.registered_ = false;
    c.built_ = false;
    c.owner_ = nullptr;
}

void PhysicsSystem::Add(Rigidbody& rb) {
    if (rb.registered_) return;
    rb.registered_ = true;
    rb.dirty_ = true;
    rb.t_ = &rb.transform();
    rb.t_->AddBodyMark();
    // The record lives as long as the registration; BuildRigidbody refills it whenever the body is
    // built again.
    rb.record_ = NewRecord();
    rigidbodies_.push_back(&rb);
    structureDirty_ = true;
    // The new rigidbody may be nearer to some colliders than their present owner, so each looks
    // its owner up again.
    for (Collider* c : colliders_) c->ownerCheck_ = true;
}

void PhysicsSystem::Remove(Rigidbody& rb) {
    if (!rb.registered_) return;
    if (rb.body_) world_.DestroyBody(rb.body_);
    rb.body_ = {};
    // These shapes went with the body. Marking them unbuilt lets the next sync give them a place
    // under another rigidbody or a static body.
    for (Collider* c : rb.parts_) {
        c->compound_ = nullptr;
        c->body_ = {};
        c->built_ = false;
    }
    rb.parts_.clear();
    FreeRecord(rb.record_);
    rb.record_ = nullptr;
    rb.t_->RemoveBodyMark();
    EraseOne(rigidbodies_, &rb);
    structureDirty_ = true;
    rb.registered_ = false;
    for (Collider* c : colliders_) {
        c->ownerCheck_ = true;
        // Followers are not in parts_ but still name this rigidbody. Clearing the pointer now
        // matters because attachedRigidbody answers from it before the next sync.
        if (c->owner_ == &rb) c->owner_ = nullptr;
    }
}

void PhysicsSystem::Add(CharacterController& cc) {
    // For controllers the capsule itself marks registration. They are kept in controllers_ and
    // never enter colliders_.
    if (cc.capsule_) return;
    Transform& t = cc.transform();
    BodyRecord* record = NewRecord();
    record->colliders = {&cc};
    CharacterDesc d;
    d.position = t.TransformPoint(cc.center);
    const Vector3 s = glm::abs(t.lossyScale());
    // The capsule stays upright, so X and Z affect the radius and Y the height. With scale (1, 2,
    // 3), radius 0.5 becomes 1.5 and height 2 becomes 4.
    d.radius = cc.radius * std::max(s.x, s.z);
    d.height = cc.height * s.y;
    d.stepOffset = cc.stepOffset;
    d.slopeLimit = cc.slopeLimit;
    d.skinWidth = std::min(cc.skinWidth, 0.02f);
    d.layer = cc.gameObject().layer;
    d.user = record;
    cc.capsule_ = std::make_unique<CapsuleCharacter>(world_, d);
    cc.record_ = record;
    cc.builtLayer_ = d.layer;
    // SyncController compares against this list, so both must name the same fields in the same
    // order.
    cc.builtParamsMore_ = {cc.radius, cc.height, cc.center.x, cc.center.y, cc.center.z};
    cc.builtScale_ = s;
    cc.moveVersion_ = t.version();
    cc.registered_ = true;
    controllers_.push_back(&cc);
}

void PhysicsSystem::Remove(CharacterController& cc) {
    if (!cc.capsule_) return;
    cc.capsule_.reset();
    FreeRecord(cc.record_);
    cc.record_ = nullptr;
    // Keeps the base class destructor from removing the controller a second time as an ordinary
    // collider.
    cc.registered_ = false;
    EraseOne(controllers_, &cc);
}

void PhysicsSystem::SyncController(CharacterController& cc) {
    if (!cc.capsule_) return;
    CapsuleCharacter& capsule = *cc.capsule_;
    Transform& t = cc.transform();
    const int layer = cc.gameObject().layer;
    if (layer != cc.builtLayer_) {
        world_.SetLayer(capsule.Body(), layer);
        cc.builtLayer_ = layer;
    }
    capsule.SetStepOffset(cc.stepOffset);
    if (capsule.SlopeLimit() != cc.slopeLimit) capsule.SetSlopeLimit(cc.slopeLimit);
    const std::vector<float> params = {cc.radius, cc.height, cc.center.x, cc.center.y, cc.center.z};
    // Move stores the version it leaves behind, so this is entered when something else changed the
    // transform or when the sizes were edited.
    if (params != cc.builtParamsMore_ || t.version() != cc.moveVersion_) {
        const Vector3 s = glm::abs(t.lossyScale());
        // A plain move leaves sizes and scale equal and goes straight on to the new position.
        if (params != cc.builtParamsMore_ || s != cc.builtScale_) {
            capsule.SetDimensions(cc.radius * std::max(s.x, s.z), cc.height * s.y);
            cc.builtParamsMore_ = params;
            cc.builtScale_ = s;
        }
        capsule.SetPosition(t.TransformPoint(cc.center));
        cc.moveVersion_ = t.version();
    }
}

// --- Keeping the world in step -----------------------------------------------------------------

void PhysicsSystem::Detach(Collider& c) {
    if (c.compound_) {
        EraseOne(c.compound_->parts_, &c);
        // The shape stays in the compound body until BuildRigidbody makes that body anew; a body
        // of the collider's own is destroyed at once.
        c.compound_->dirty_ = true;
        c.compound_ = nullptr;
    } else if (c.body_) {
        world_.DestroyBody(c.body_);
    }
    // Freed after the body is gone, because the body's user data points at it. Parts of a compound
    // have no record of their own, and null is accepted.
    FreeRecord(c.record_);
    c.record_ = nullptr;
    c.body_ = {};
    c.posed_ = false;
}

// Covers structure and sizes alone. A settled collider may still need its pose or layer sent,
// which NeedsPose decides.
bool PhysicsSystem::Settled(const Collider& c) const {
    // Same parents, same scale (the hierarchy version), same set of rigidbodies, same kind of
    // body and the same numbers: nothing to build again.
    return c.built_ && !c.ownerCheck_ && c.t_->hierarchyVersion() == c.checkedVersion_ &&
           c.isTrigger == c.builtTrigger_ &&
           c.SameShapeParams(BuiltParams(c.builtParams_, c.builtParamCount_, c.builtParamsMore_));
}

bool PhysicsSystem::NeedsPose(const Collider& c) const {
    // Layers are compared only when the layer stamp has changed, which saves reading each game
    // object in an ordinary step.
    if (!c.posed_ || (layersMoved_ && c.go_->layer != c.builtLayer_)) return true;
    // A shape of a compound moves with its body; only a move on the body (a bone) places it.
    if (c.compound_) return NewestChangeOnBody(*c.t_, *c.compound_->t_) != c.placedVersion_;
    return c.t_->version() != c.poseVersion_;
}

void PhysicsSystem::CheckStructure(Collider& c) {
    Transform& t = *c.t_;
    // Who owns us changes only when the chain of parents or the set of rigidbodies does; the
    // chain and our scale only when our hierarchy version does (not when we merely move).
    const std::uint64_t version = t.hierarchyVersion();
    const bool moved = !c.built_ || version != c.checkedVersion_;
    c.checkedVersion_ = version;
    bool chainSame = !c.ownerCheck_;
    if (chainSame && moved) {
        // Compares today's parents with the stored chain. If the chain was [A, B] and is now [A],
        // the loop ends without a mismatch at i = 1, and the length test below catches the
        // difference.
        std::size_t i = 0;
        for (const Transform* p = t.parent(); p; p = p->parent(), ++i)
            if (i >= c.chain_.size() || c.chain_[i] != p) {
                chainSame = false;
                break;
            }
        chainSame = chainSame && i == c.chain_.size();
    }
    if (!chainSame) {
        c.owner_ = FindOwner(c);
        c.chain_.clear();
        for (const Transform* p = t.parent(); p; p = p->parent()) c.chain_.push_back(p);
        c.ownerCheck_ = false;
    }
    // A trigger or concave collider under a rigidbody gets null here, and so a body of its own
    // that follows the owner.
    Rigidbody* compound = c.owner_ && !c.isTrigger && !c.IsConcave() ? c.owner_ : nullptr;
    const bool follower = c.owner_ != nullptr;

    const Vector3 scale = moved ? t.lossyScale() : c.builtScale_;
    c.ShapeParams(scratch_);
    const std::span<const float> built =
        BuiltParams(c.builtParams_, c.builtParamCount_, c.builtParamsMore_);
    const bool shapeChanged =
        !c.built_ || !std::equal(scratch_.begin(), scratch_.end(), built.begin(), built.end()) ||
        scale != c.builtScale_ || c.isTrigger != c.builtTrigger_;
    // The follower flag matters only for a body of its own, where it chooses between kinematic and
    // static.
    if (!shapeChanged && compound == c.compound_ && (compound || follower == c.builtFollower_))
        return;
    // Must come before the collider is added again: rebuilt under the same owner, it would
    // otherwise stand in parts_ twice.
    Detach(c);
    if (scratch_.size() <= Collider::kInlineParams) {
        std::copy(scratch_.begin(), scratch_.end(), c.builtParams_);
        c.builtParamCount_ = static_cast<std::uint8_t>(scratch_.size());
        c.builtParamsMore_.clear();
    } else {
        c.builtParamCount_ = Collider::kInlineParams + 1;  // see the vector
        c.builtParamsMore_ = scratch_;
    }
    c.builtScale_ = scale;
    c.builtTrigger_ = c.isTrigger;
    c.builtFollower_ = follower;
    c.built_ = true;
    if (compound) {
        compound->parts_.push_back(&c);
        // The body is not built here. Waiting until the colliders have been checked lets one build
        // take in several changed parts.
        compound->dirty_ = true;
        c.compound_ = compound;
    } else {
        BuildOwnBody(c);
    }
}

void PhysicsSystem::BuildOwnBody(Collider& c) {
    const ColliderShape shape = c.BuildShape(world_, c.builtScale_);
    // built_ stays true, so a shape that could not be made is not tried again at each step, but
    // once its numbers, scale, trigger flag or owner change.
    if (!shape.shape) return;
    Transform& t = c.transform();
    BodyRecord* record = NewRecord();
    record->colliders = {&c};
    BodyDesc d;
    // A follower has to travel with its rigidbody, so it is kinematic and is moved with
    // MoveKinematic.
    d.type = c.builtFollower_ ? BodyType::Kinematic : BodyType::Static;
    d.shapes = {{shape.shape, shape.offset}};
    d.pose = WorldPose(t);
    d.isTrigger = c.isTrigger;
    d.layer = c.gameObject().layer;
    d.user = record;
    c.body_ = world_.CreateBody(d);
    // Released after CreateBody has taken the shape into the body, not before.
    world_.ReleaseShape(shape.shape);
    c.record_ = record;
    c.child_ = 0;
    c.builtLayer_ = d.layer;
    c.poseVersion_ = t.version();
    c.posed_ = true;
}

void PhysicsSystem::BuildRigidbody(Rigidbody& rb) {
    rb.dirty_ = false;
    // The body is always replaced as a whole. Its motion carries over through the velocity fields,
    // which WriteBack refreshes after each step.
    if (rb.body_) world_.DestroyBody(rb.body_);
    Transform& t = rb.transform();
    const Pose pose = WorldPose(t);
    auto* record = static_cast<BodyRecord*>(rb.record_);
    record->colliders.clear();

    BodyDesc d;
    d.type = rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.pose = pose;
    d.mass = rb.mass;
    d.linearDrag = rb.drag;
    d.angularDrag = rb.angularDrag;
    d.useGravity = rb.useGravity;
    d.freeze = FreezeBits(rb.constraints);
    d.velocity = rb.velocity;
    d.angularVelocity = rb.angularVelocity;
    d.layer = rb.gameObject().layer;
    d.user = record;
    std::vector<Collider*> placed;
    for (Collider* c : rb.parts_) {
        const ColliderShape shape = c->BuildShape(world_, c->builtScale_);
        c->body_ = {};
        // A part without a shape is left out but stays in parts_, with no body until a later
        // build.
        if (!shape.shape) continue;
        c->builtLocal_ = Compose(PoseOnBody(*c->t_, t), shape.offset);
        c->placedVersion_ = NewestChangeOnBody(*c->t_, t);
        d.shapes.push_back({shape.shape, c->builtLocal_});
        // The index counts placed shapes, not parts. If the second of three parts has no shape,
        // the first gets 0 and the third gets 1, matching the record's list.
        c->child_ = static_cast<int>(placed.size());
        c->builtOffset_ = shape.offset;
        placed.push_back(c);
    }
    // The first placed collider's layer becomes the body's, and parts on other layers are set one
    // by one below. Without any shape the rigidbody's own layer stands.
    if (!placed.empty()) d.layer = placed[0]->gameObject().layer;
    rb.body_ = world_.CreateBody(d);
    for (const ChildShape& s : d.shapes) world_.ReleaseShape(s.shape);
    record->colliders = placed;
    for (Collider* c : placed) {
        c->body_ = rb.body_;
        c->builtLayer_ = c->gameObject().layer;
        if (c->builtLayer_ != d.layer) world_.SetChildLayer(rb.body_, c->child_, c->builtLayer_);
        c->poseVersion_ = c->transform().version();
        c->posed_ = true;
    }
    // Noting what the description already carried keeps the SyncRigidbody that follows from
    // sending it again. Waiting pushes are not touched, so they reach the new body.
    rb.poseVersion_ = t.version();
    rb.builtKinematic_ = rb.isKinematic;
    rb.sentMass_ = rb.mass;
    rb.sentDrag_ = rb.drag;
    rb.sentAngularDrag_ = rb.angularDrag;
    rb.sentGravity_ = rb.useGravity;
    rb.sentConstraints_ = rb.constraints;
    rb.sentVelocity_ = rb.velocity;
    rb.sentAngularVelocity_ = rb.angularVelocity;
}

void PhysicsSystem::SyncRigidbody(Rigidbody& rb) {
    if (!rb.body_) return;
    Transform& t = *rb.t_;
    const BodyId body = rb.body_;
    // WriteBack stores the version after its own writes, so a difference means the transform was
    // changed from elsewhere.
    if (t.version() != rb.poseVersion_) {
        const Pose pose = WorldPose(t);
        if (rb.isKinematic)
            world_.MoveKinematic(body, pose);
        else
            world_.SetPose(body, pose);
        rb.poseVersion_ = t.version();
    }
    if (rb.isKinematic) {
        // Forces queued on a kinematic body are dropped, so they do not burst out when it becomes
        // dynamic later.
        rb.pushes_.clear();
        return;
    }
    if (rb.mass != rb.sentMass_) world_.SetMass(body, rb.sentMass_ = rb.mass);
    if (rb.drag != rb.sentDrag_ || rb.angularDrag != rb.sentAngularDrag_)
        world_.SetDrag(body, rb.sentDrag_ = rb.drag, rb.sentAngularDrag_ = rb.angularDrag);
    if (rb.useGravity != rb.sentGravity_)
        world_.SetUseGravity(body, rb.sentGravity_ = rb.useGravity);
    if (rb.constraints != rb.sentConstraints_)
        world_.SetFreeze(body, FreezeBits(rb.sentConstraints_ = rb.constraints));
    // WriteBack sets both values alike, so they differ only when the field was written since.
    // Sending it regardless would overwrite the body's motion for no reason.
    if (rb.velocity != rb.sentVelocity_) world_.SetVelocity(body, rb.sentVelocity_ = rb.velocity);
    if (rb.angularVelocity != rb.sentAngularVelocity_)
        world_.SetAngularVelocity(body, rb.sentAngularVelocity_ = rb.angularVelocity);
    // Pushes go out after the velocity; the other way round, setting the velocity could wipe out
    // an impulse queued in the same step.
    for (const Rigidbody::Push& p : rb.pushes_) {
        switch (p.kind) {
            case Rigidbody::Push::Force:
                world_.AddForce(body, p.value, p.mode);
                break;
            case Rigidbody::Push::Torque:
                world_.AddTorque(body, p.value, p.mode);
                break;
            case Rigidbody::Push::AtPosition:
                world_.AddForceAtPosition(body, p.value, p.point, p.mode);
                break;
        }
    }
    rb.pushes_.clear();
}

void PhysicsSystem::SyncColliderPose(Collider& c) {
    // Colliders whose shape could not be built also get here, since they never count as posed.
    if (!c.body_) return;
    Transform& t = *c.t_;
    const int layer = c.go_->layer;
    if (layer != c.builtLayer_) {
        if (c.compound_)
            world_.SetChildLayer(c.body_, c.child_, layer);
        else
            world_.SetLayer(c.body_, layer);
        c.builtLayer_ = layer;
    }
    if (c.compound_) {
        // Most often only the rigidbody moved, which leaves the shape where it was on it.
        const std::uint64_t placed = NewestChangeOnBody(t, *c.compound_->t_);
        // For a part that BuildRigidbody has just placed, the version already matches and nothing
        // more is sent.
        if (c.posed_ && placed == c.placedVersion_) return;
        c.placedVersion_ = placed;
        c.posed_ = true;
        PlaceOnBody(c);
        return;
    }
    const std::uint64_t version = t.version();
    if (c.posed_ && version == c.poseVersion_) return;
    c.poseVersion_ = version;
    c.posed_ = true;
    if (c.builtFollower_)
        world_.MoveKinematic(c.body_, WorldPose(t));
    else
        world_.SetPose(c.body_, WorldPose(t));
}

void PhysicsSystem::PlaceOnBody(Collider& c) {
    // Where the collider sits on its rigidbody (a bone that moved under the animal's root), with
    // the shape's own offset (centre, capsule turn) on top. Found from local poses only, so an
    // unchanged place compares equal exactly.
    const Pose local = Compose(PoseOnBody(*c.t_, *c.compound_->t_), c.builtOffset_);
    // Versions can change without the place changing, for instance when a bone is set to the pose
    // it already had.
    if (local.position == c.builtLocal_.position && local.rotation == c.builtLocal_.rotation)
        return;
    c.builtLocal_ = local;
    world_.SetChildPose(c.body_, c.child_, local);
}

bool PhysicsSystem::OnlyBodiesMoved() const {
    // The stamp is the one FinishSync took. Any registration or removal of a collider or rigidbody
    // also rules out the short path.
    return !structureDirty_ && ChangeStamp::OthersNow() == othersSyncedAt_;
}

void PhysicsSystem::SyncMovingBodies() {
    // Only rigidbodies moved since the last sync: static colliders have no rigidbody above them
    // and the shapes of a compound keep their places on its body, so only the bodies and the
    // colliders that follow one with bodies of their own need their poses.
    layersMoved_ = false;
    // Character controllers come last here and in the full syncs; each one checks its own
    // transform version.
    for (Rigidbody* rb : rigidbodies_) SyncRigidbody(*rb);
    for (Collider* c : followers_)
        if (NeedsPose(*c)) SyncColliderPose(*c);
    for (CharacterController* cc : controllers_) SyncController(*cc);
}

namespace {

// The shape's own check, called without the virtual dispatch (the watch knows the kind).
bool SameNumbers(const Collider& c, Collider::ShapeKind kind, std::span<const float> built) {
    // The qualified calls skip any override, so a class derived from one of these with more
    // numbers of its own must not pass that kind to Collider.
    switch (kind) {
        case Collider::ShapeKind::Box:
            return static_cast<const BoxCollider&>(c).BoxCollider::SameShapeParams(built);
        case Collider::ShapeKind::Sphere:
            return static_cast<const SphereCollider&>(c).SphereCollider::SameShapeParams(built);
        case Collider::ShapeKind::Capsule:
            return static_cast<const CapsuleCollider&>(c).CapsuleCollider::SameShapeParams(built);
        case Collider::ShapeKind::Other:
            break;
    }
    return c.SameShapeParams(built);
}

}  // namespace

void PhysicsSystem::WatchShapes() {
    // Copies the built numbers side by side, so the check at each step reads the expected values
    // from one array and goes to the colliders just for the current ones.
    watches_.clear();
    otherWatches_.clear();
    watchesComplete_ = true;
    for (const Collider* c : colliders_) {
        if (!c->built_ || c->ownerCheck_) {
            watchesComplete_ = false;  // it is built again at the next step anyway
            continue;
        }
        const std::span<const float> built =
            BuiltParams(c->builtParams_, c->builtParamCount_, c->builtParamsMore_);
        // Kinds without a direct check, and lists too long for a watch entry, are compared through
        // the virtual call instead.
        if (c->shapeKind_ == Collider::ShapeKind::Other ||
            built.size() > std::size(ShapeWatch{}.built)) {
            otherWatches_.push_back(c);
            continue;
        }
        ShapeWatch& w = watches_.emplace_back();
        w.collider = c;
        w.kind = c->shapeKind_;
        w.trigger = c->builtTrigger_;
        w.count = static_cast<std::uint8_t>(built.size());
        std::copy(built.begin(), built.end(), w.built);
    }
}

bool PhysicsSystem::ShapesChanged() const {
    // Some collider was not built when the lists were made, so they cannot vouch for it and a full
    // sync is needed.
    if (!watchesComplete_) return true;
    // The colliders lie anywhere in memory: ask for the next ones' fields while comparing.
    constexpr std::size_t kAhead = 8;
    const std::size_t n = watches_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&watches_[i + kAhead].collider->isTrigger);
        const ShapeWatch& w = watches_[i];
        if (w.collider->isTrigger != w.trigger ||
            !SameNumbers(*w.collider, w.kind, {w.built, w.count}))
            return true;
    }
    // These keep no copy of their numbers and are compared with the collider's own stored ones.
    for (const Collider* c : otherWatches_)
        if (c->isTrigger != c->builtTrigger_ ||
            !c->SameShapeParams(
                BuiltParams(c->builtParams_, c->builtParamCount_, c->builtParamsMore_)))
            return true;
    return false;
}

void PhysicsSystem::FinishSync() {
    // Relies on owner_ and compound_ being settled for this sync, so it runs after the colliders
    // have been checked.
    followers_.clear();
    for (Collider* c : colliders_)
        if (c->owner_ && !c->compound_) followers_.push_back(c);
    WatchShapes();
    // The stamps are taken at the very end, so whatever changes from here on counts as new at the
    // next sync.
    syncedAt_ = ChangeStamp::Now();
    layersSyncedAt_ = ChangeStamp::LayersNow();
    othersSyncedAt_ = ChangeStamp::OthersNow();
}

void PhysicsSystem::SyncForQuery() {
    if (structureDirty_) {
        Sync();
        return;
    }
    if (ChangeStamp::Now() == syncedAt_) return;  // nothing moved since the last sync
    if (OnlyBodiesMoved()) {
        SyncMovingBodies();
        // othersSyncedAt_ needs no update, as OnlyBodiesMoved has just found it current.
        syncedAt_ = ChangeStamp::Now();
        return;
    }
    layersMoved_ = ChangeStamp::LayersNow() != layersSyncedAt_;
    // Moved colliders may have been scaled or put under another parent.
    bool rebuild = false;
    moved_.clear();
    for (Collider* c : colliders_) {
        // Sizes and isTrigger are not compared here. An edit to those fields alone waits for the
        // Sync of the next fixed step, which keeps repeated queries cheap.
        if (c->built_ && !c->ownerCheck_ && c->t_->hierarchyVersion() == c->checkedVersion_) {
            if (NeedsPose(*c)) moved_.push_back(c);
            continue;
        }
        CheckStructure(*c);
        rebuild = rebuild || (c->compound_ && c->compound_->dirty_);
        // Added without asking NeedsPose; SyncColliderPose itself skips what is already in place.
        moved_.push_back(c);
    }
    if (rebuild)
        for (Rigidbody* rb : rigidbodies_)
            if (rb->dirty_) BuildRigidbody(*rb);
    for (Rigidbody* rb : rigidbodies_) SyncRigidbody(*rb);
    for (Collider* c : moved_) SyncColliderPose(*c);
    for (CharacterController* cc : controllers_) SyncController(*cc);
    FinishSync();
}

void PhysicsSystem::Sync() {
    if (OnlyBodiesMoved()) {
        // Sizes, centres and isTrigger are plain fields: they are compared at every step all the
        // same, without reading any transform.
        bool rebuilt = ShapesChanged();
        if (!rebuilt) {
            for (Rigidbody* rb : rigidbodies_)
                if (rb->dirty_ || rb->isKinematic != rb->builtKinematic_) {
                    rebuilt = true;
                    break;
                }
        }
        if (!rebuilt) {
            SyncMovingBodies();
            syncedAt_ = ChangeStamp::Now();
            return;
        }
    }
    // Cleared before the work starts, as this pass deals with what was marked so far.
    structureDirty_ = false;
    layersMoved_ = ChangeStamp::LayersNow() != layersSyncedAt_;
    // Only colliders that moved or changed layer are posed again.
    moved_.clear();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        if (Settled(c)) {
            if (NeedsPose(c)) moved_.push_back(&c);
            continue;
        }
        CheckStructure(c);
        moved_.push_back(&c);
    }
    // The order matters from here: parts_ must be final before a body is built, and the bodies
    // must exist before the shapes on them are placed.
    for (Rigidbody* rb : rigidbodies_)
        if (rb->dirty_ || rb->isKinematic != rb->builtKinematic_) BuildRigidbody(*rb);
    for (Rigidbody* rb : rigidbodies_) SyncRigidbody(*rb);
    for (Collider* c : moved_) SyncColliderPose(*c);
    for (CharacterController* cc : controllers_) SyncController(*cc);
    FinishSync();
}

void PhysicsSystem::WriteBack() {
    for (Rigidbody* rb : rigidbodies_) {
        // For a kinematic body the transform leads and the body follows, so nothing is read back.
        if (!rb->body_ || rb->isKinematic) continue;
        // Velocities are read before the sleep test, so a body that has just come to rest does not
        // keep showing its last speed.
        rb->sentVelocity_ = rb->velocity = world_.Velocity(rb->body_);
        rb->sentAngularVelocity_ = rb->angularVelocity = world_.AngularVelocity(rb->body_);
        // Leaving the transform of a sleeping body alone keeps its version unchanged, which spares
        // the next sync work.
        if (world_.IsSleeping(rb->body_)) continue;
        const Pose pose = world_.GetPose(rb->body_);
        Transform& t = rb->transform();
        t.SetPositionAndRotation(pose.position, pose.rotation);
        // Without this, SyncRigidbody would take our own write for a move by game code and send
        // the pose back to the body.
        rb->poseVersion_ = t.version();
        // Our compound parts moved with us; their places on the body did not change.
        for (Collider* c : rb->parts_) c->poseVersion_ = c->t_->version();
    }
}

void PhysicsSystem::CollectTriggers() {
    entered_.clear();
    for (const TriggerPair& pair : world_.TriggerEntries()) {
        // Used only to carry the user data and child index, so that ColliderOf can look up trigger
        // pairs as it does hits.
        PhysicsHit a, b;
        a.user = world_.User(pair.trigger);
        a.child = pair.triggerChild;
        b.user = world_.User(pair.other);
        b.child = pair.otherChild;
        Collider* ca = ColliderOf(a);
        Collider* cb = ColliderOf(b);
        if (!ca || !cb || ca == cb) continue;
        // Colliders of one rigidbody do not trigger each other.
        if (ca->owner_ && ca->owner_ == cb->owner_) continue;
        entered_.emplace_back(ca, cb);
    }
}

void PhysicsSystem::OnFixedStep(float dt) {
    // Sync comes first so that the step sees the game's latest changes, and WriteBack runs before
    // any trigger handler can look at a transform.
    Sync();
    world_.Step(dt);
    WriteBack();
    CollectTriggers();
}

void PhysicsSystem::OnAfterFixedStep() {
    // The pairs are taken out before any handler runs, so entered_ can be filled again without
    // disturbing this loop.
    auto pairs = std::move(entered_);
    entered_.clear();
    for (auto& [ra, rb] : pairs) {
        auto deliver = [](Ref<Collider>& self, Ref<Collider>& other) {
            Collider* s = self.get();
            Collider* o = other.get();
            // Looked up anew for each delivery, since an earlier handler may have destroyed either
            // collider.
            if (!s || !o) return;
            GameObject& go = s->gameObject();
            Rigidbody* body = s->attachedRigidbody();
            SendTriggerEnter(go, *o);
            // A collider on a child object tells its rigidbody's object too, while one on the same
            // object tells it once. The other collider is read again because the first call may
            // have destroyed it.
            if (body && &body->gameObject() != &go && other.get())
                SendTriggerEnter(body->gameObject(), *other.get());
        };
        // Both sides hear of the entry, each being given the other collider.
        deliver(ra, rb);
        deliver(rb, ra);
    }
}

}  // namespace engine
