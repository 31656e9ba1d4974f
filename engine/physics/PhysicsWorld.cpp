/*
 * Runs a Bullet world behind generational handles: callers hold ids, and each call turns its id
 * back into a slot and ignores one that has gone stale. Shapes are built first and counted by the
 * bodies that use them, so a shape released early lives on until its last body goes. A body's pose
 * and Bullet's transform can differ by an offset, which is applied on the way in and undone on the
 * way out. Step applies drag, advances Bullet by one step and then compares touching trigger pairs
 * with the previous step's to fill the entry and exit lists. Queries run through callbacks that
 * filter by layer and trigger flag and translate Bullet's objects back into ids and child indices.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

using detail::Body;
using detail::Shape;
using detail::ToBt;
using detail::ToGlm;

namespace {

// A handle is 32 bits: the low 20 hold the slot plus one, the high 12 the generation, which
// therefore runs up to 4095. All users of the low bits subtract one again to get the slot.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kMaxGeneration = (1u << (32 - kIndexBits)) - 1;

// Storing slot + 1 keeps the low bits nonzero, so a packed handle differs from the null handle 0
// even at generation 0. Slot 5 at generation 3 gives (3 << 20) | 6 = 3145734.
std::uint32_t Pack(std::uint32_t slot, std::uint32_t generation) {
    return (generation << kIndexBits) | (slot + 1);
}
// The reverse of Pack. It fails when the slot bits are zero and checks nothing else: whether the
// slot exists and still has this generation is for Find to decide.
bool Unpack(std::uint32_t value, std::uint32_t& slot, std::uint32_t& generation) {
    if ((value & kIndexMask) == 0) return false;
    slot = (value & kIndexMask) - 1;
    generation = value >> kIndexBits;
    return true;
}
// Cycles through 1..4095 and skips 0: 1 gives 2, and 4095 gives 4095 % 4095 + 1 = 1. After that
// many reuses of one slot an old handle would match again.
std::uint32_t NextGeneration(std::uint32_t g) {
    return g % kMaxGeneration + 1;
}

// LayerBit shifts by the layer number, so a value outside 0..31 must not get past this point. Such
// layers become 0 with a warning rather than being clamped to the nearest end.
int ClampLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogWarning("physics: layer {} is outside 0..31, using 0", layer);
        return 0;
    }
    return layer;
}

// The absolute value of w is compared because a quaternion and its negation are the same rotation,
// so w near -1 is an identity too. Bodies whose local transform passes can skip the offset
// arithmetic.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().fuzzyZero() &&
           std::abs(std::abs(t.getRotation().w()) - btScalar(1)) < btScalar(1e-6);
}

// Bullet multiplies forces and impulses by this per-axis factor, so 0 blocks an axis and 1 leaves
// it free. FreezePositionY alone gives (1, 0, 1).
btVector3 LinearFactor(std::uint8_t freeze) {
    return {freeze & FreezePositionX ? 0.0f : 1.0f, freeze & FreezePositionY ? 0.0f : 1.0f,
            freeze & FreezePositionZ ? 0.0f : 1.0f};
}

// The same for spin about the world axes: FreezeRotationX | FreezeRotationZ, which is 5, gives (0,
// 1, 0), a body that can turn about the vertical axis alone.
btVector3 AngularFactor(std::uint8_t freeze) {
    return {freeze & FreezeRotationX ? 0.0f : 1.0f, freeze & FreezeRotationY ? 0.0f : 1.0f,
            freeze & FreezeRotationZ ? 0.0f : 1.0f};
}

// These bits travel in the proxy field Bullet calls the filter mask, while the group field carries
// the layers. They are a snapshot taken when the body enters the world, so a change of trigger
// state has to add the body again.
int ProxyFlagsOf(const Body& b) {
    int flags = detail::kProxyBase;
    if (b.trigger) flags |= detail::kProxyTrigger;
    if (b.type == BodyType::Dynamic) flags |= detail::kProxyDynamic;
    if (b.type == BodyType::Kinematic) flags |= detail::kProxyKinematic;
    return flags;
}

// Prepares a ray: unit direction and clamped length; false for a ray that can hit nothing.
bool PrepareRay(glm::vec3 direction, float maxDistance, glm::vec3& unit, float& length) {
    // Both tests are written as !(x > 0) so that NaN is refused along with zero and negative
    // values. A direction of (0, 0, 2) with an infinite distance becomes the unit vector (0, 0, 1)
    // and length 1e6.
    const float len2 = glm::dot(direction, direction);
    if (!(len2 > 0.0f) || !(maxDistance > 0.0f)) return false;
    unit = direction / std::sqrt(len2);
    length = std::min(maxDistance, kMaxRayDistance);
    return true;
}

// Bullet puts the child index of a compound shape in the triangle index field, and for a lone mesh
// the same field holds a triangle. The raw number therefore goes through ChildOf before it is used
// as a child index. Simple shapes pass no info at all, hence the 0.
int RawChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : 0;
}

// Mixed-layer compound bodies set user index 2; their shapes are filtered one by one.
bool Mixed(const btCollisionObject* obj) {
    return obj->getUserIndex2() != 0;
}

// Keeps the nearest accepted hit. Each accepted fraction becomes the new limit, so Bullet skips
// whatever lies farther along the ray, and m_collisionObject stays null when nothing was hit.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    int layerMask;
    bool hitTriggers;
    btVector3 normal;
    int rawChild = 0;

    ClosestRay(const PhysicsWorld::Impl& i, int mask, bool triggers)
        : impl(i), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return detail::QueryAccepts(proxy, layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // needsCollision let the body through because one of its layers is in the mask, but the
        // struck shape may sit on another. Returning the unchanged fraction discards this hit
        // without shortening the ray, so shapes behind it can still be found.
        if (Mixed(r.m_collisionObject) &&
            !impl.ChildInMask(r.m_collisionObject, RawChildIndex(r.m_localShapeInfo), layerMask))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Bullet says whether the normal is already in world space. If not, it is turned by the
        // body's rotation alone, since a direction must not pick up the position.
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        rawChild = RawChildIndex(r.m_localShapeInfo);
        return r.m_hitFraction;
    }
};

// Collects one entry per (body, child), keeping the nearest fraction, straight into the caller's
// vector. `distance` holds the fraction until the caller converts it.
struct AllRay final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    std::vector<PhysicsHit>& out;
    int layerMask;
    bool hitTriggers;

    AllRay(const PhysicsWorld::Impl& i, std::vector<PhysicsHit>& o, int mask, bool triggers)
        : impl(i), out(o), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return detail::QueryAccepts(proxy, layerMask, hitTriggers);
    }
    // Returning the untouched m_closestHitFraction, here and below, tells Bullet to keep testing
    // the full ray. Returning the hit's own fraction would cut off everything behind the first
    // hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* obj = r.m_collisionObject;
        if (Mixed(obj) && !impl.ChildInMask(obj, RawChildIndex(r.m_localShapeInfo), layerMask))
            return m_closestHitFraction;
        m_collisionObject = obj;
        const std::uint32_t slot = PhysicsWorld::Impl::SlotOf(obj);
        const BodyId id = impl.IdOf(slot);
        const int child = impl.ChildOf(obj, RawChildIndex(r.m_localShapeInfo));
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // One shape can report several hits, as a mesh does for each triangle the ray crosses.
        // They are merged by a linear search: fractions 0.6 and then 0.2 on the same child leave
        // one entry at 0.2 with the second hit's normal.
        for (PhysicsHit& h : out) {
            if (h.body == id && h.child == child) {
                if (r.m_hitFraction < h.distance) {
                    h.distance = r.m_hitFraction;
                    h.normal = ToGlm(n);
                }
                return m_closestHitFraction;
            }
        }
        // The point is left at zero here because it depends on the ray's length; RaycastAll fills
        // it in once the fraction has become a distance. Entries stand in the order Bullet met
        // them, not sorted by distance.
        PhysicsHit& h = out.emplace_back();
        h.normal = ToGlm(n);
        h.distance = r.m_hitFraction;
        h.body = id;
        h.child = child;
        h.user = impl.bodies[slot].user;
        return m_closestHitFraction;
    }
};

// The swept-shape counterpart of ClosestRay, narrowing the sweep in the same way. It keeps its own
// object pointer, and a null one after the sweep means that nothing was hit.
struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    int layerMask;
    bool hitTriggers;
    const btCollisionObject* object = nullptr;
    btVector3 normal, point;
    int rawChild = 0;

    ClosestSweep(const PhysicsWorld::Impl& i, int mask, bool triggers)
        : impl(i), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return detail::QueryAccepts(proxy, layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (Mixed(r.m_hitCollisionObject) &&
            !impl.ChildInMask(r.m_hitCollisionObject, RawChildIndex(r.m_localShapeInfo), layerMask))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // Bullet reports the sweep's point in world space
        rawChild = RawChildIndex(r.m_localShapeInfo);
        return r.m_hitFraction;
    }
};

// Gathers the bodies that touch a probe object, one entry per body and child. Bullet calls it for
// each contact point, so the first accepted point of a child supplies the entry's point and
// normal.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& impl;
    const btCollisionObject* probe;
    std::vector<PhysicsHit>& out;
    int layerMask;
    bool hitTriggers;

    OverlapCollector(const PhysicsWorld::Impl& i, const btCollisionObject* p,
                     std::vector<PhysicsHit>& o, int mask, bool triggers)
        : impl(i), probe(p), out(o), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return detail::QueryAccepts(proxy, layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports points where the surfaces are near but still apart. A positive
        // distance is such a gap and does not count as an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the two objects in either order, so the side that is not the probe
        // has to be picked out before any index, point or normal is read.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* obj =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const BodyId id = impl.IdOf(PhysicsWorld::Impl::SlotOf(obj));
        const int child = impl.ChildOf(obj, probeFirst ? index1 : index0);
        if (Mixed(obj) && !impl.ChildInMask(obj, child, layerMask)) return 0;
        for (const PhysicsHit& h : out)
            if (h.body == id && h.child == child) return 0;
        PhysicsHit& h = out.emplace_back();
        // The point is taken on the struck body's surface. Bullet's normal points from B towards
        // A, so it is negated when the struck body is A; either way the result points from that
        // body towards the probe.
        h.point = ToGlm(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        h.normal = ToGlm(probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        // A static overlap has no travel distance, so this stays 0 for each hit.
        h.distance = 0.0f;
        h.body = id;
        h.child = child;
        h.user = impl.bodies[PhysicsWorld::Impl::SlotOf(obj)].user;
        return 0;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

PhysicsWorld::Impl::Impl() {
    // Gravity starts as 9.81 downwards along y until SetGravity replaces it. The pair filter is
    // installed before any body exists, so it judges every pair the broadphase forms.
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static bodies only change when we move them, and then we update their bounds ourselves.
    world.setForceUpdateAllAabbs(false);
}

// Resolves a handle or returns null: for the zero handle, a slot past the end, a slot that is
// free, or one whose generation has moved on. The public methods rely on this to turn calls with
// stale ids into no-ops or default results.
Body* PhysicsWorld::Impl::Find(BodyId id) {
    std::uint32_t slot, gen;
    if (!Unpack(id.value, slot, gen) || slot >= bodies.size()) return nullptr;
    Body& b = bodies[slot];
    return b.alive && b.generation == gen ? &b : nullptr;
}
const Body* PhysicsWorld::Impl::Find(BodyId id) const {
    return const_cast<Impl*>(this)->Find(id);
}
Shape* PhysicsWorld::Impl::Find(ShapeId id) {
    std::uint32_t slot, gen;
    if (!Unpack(id.value, slot, gen) || slot >= shapes.size()) return nullptr;
    Shape& s = shapes[slot];
    // A released shape is not found even while bodies still use it, so its id cannot be given to
    // new bodies. Code that must reach such a shape goes by slot instead, as DestroyBody does.
    return s.alive && !s.released && s.generation == gen ? &s : nullptr;
}
BodyId PhysicsWorld::Impl::IdOf(std::uint32_t slot) const {
    return BodyId{Pack(slot, bodies[slot].generation)};
}
// Turns Bullet's raw index into an index in the body's shape list. A body without a compound shape
// has a single child, so a mesh's triangle number becomes 0, and so does an index outside the
// compound's children.
int PhysicsWorld::Impl::ChildOf(const btCollisionObject* obj, int index) const {
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return 0;
    const int count = static_cast<const btCompoundShape*>(shape)->getNumChildShapes();
    return index >= 0 && index < count ? index : 0;
}

// The proxy's group holds every layer the body's shapes sit on, so the broadphase lets a query
// through when any of them is in its mask; mixed bodies are then checked shape by shape.
static int LayerGroup(const Body& b) {
    // With the body on layer 3 and a second shape on layer 5 the group is 8 | 32 = 40, so a query
    // for either layer reaches the body.
    int group = LayerBit(b.layer);
    for (int l : b.childLayers) group |= LayerBit(l);
    return group;
}

// Has to run after any change to the body's or its children's layers: it refreshes the flag the
// query callbacks test and the group on the live proxy. A disabled body has no proxy, and
// AddToWorld computes its group when it returns.
void PhysicsWorld::Impl::UpdateLayers(Body& b) {
    b.mixedLayers = std::any_of(b.childLayers.begin(), b.childLayers.end(),
                                [&](int l) { return l != b.layer; });
    b.rb->setUserIndex2(b.mixedLayers ? 1 : 0);
    if (btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle())
        proxy->m_collisionFilterGroup = LayerGroup(b);
}

bool PhysicsWorld::Impl::ChildInMask(const btCollisionObject* obj, int rawChild,
                                     int layerMask) const {
    const Body& b = bodies[SlotOf(obj)];
    const int child = ChildOf(obj, rawChild);
    // A body without shapes has no child layers, so it passes here on the strength of the
    // broadphase check alone. The bounds test comes first to keep the lookup inside the list.
    return child >= static_cast<int>(b.childLayers.size()) ||
           MaskHasLayer(layerMask, b.childLayers[child]);
}

// Group and flags are computed afresh at each insertion, so layer or trigger changes made while a
// body was out of the world take effect here.
void PhysicsWorld::Impl::AddToWorld(std::uint32_t slot) {
    Body& b = bodies[slot];
    world.addRigidBody(b.rb.get(), LayerGroup(b), ProxyFlagsOf(b));
    // Bullet gives every non-static body the world's gravity when it is added.
    if (b.type == BodyType::Dynamic && !b.useGravity) b.rb->setGravity(btVector3(0, 0, 0));
}

// Does nothing to a Bullet body that is already out, so a disabled body can be destroyed. Its
// remembered overlaps are dropped as well, which means no exit is reported for them, and a body
// that comes back still touching counts as newly entered.
void PhysicsWorld::Impl::RemoveFromWorld(std::uint32_t slot) {
    Body& b = bodies[slot];
    if (b.rb->isInWorld()) world.removeRigidBody(b.rb.get());
    ForgetOverlaps(slot);
}

// Keys hold slots without generations, so a key left behind would be taken for whichever body
// reuses the slot. Erasing keeps the rest in order, which the merge in CollectTriggers depends on.
void PhysicsWorld::Impl::ForgetOverlaps(std::uint32_t slot) {
    std::erase_if(overlapping,
                  [slot](const PairKey& k) { return k.trigger == slot || k.other == slot; });
}

// Reads the contacts of the step that just ran, builds the sorted set of touching pairs that
// involve a trigger, and compares it with the previous set. Pairs in the new set alone are
// entries, pairs in the old set alone are exits.
void PhysicsWorld::Impl::CollectTriggers() {
    current.clear();
    entries.clear();
    exits.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        const bool ta = (a->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        const bool tb = (b->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        if (!ta && !tb) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet keeps contact points while the surfaces are slightly apart, so only touching
            // or penetrating points make a pair.
            if (pt.getDistance() > 0) continue;
            PairKey ka{SlotOf(a), static_cast<std::uint32_t>(ChildOf(a, pt.m_index0)), SlotOf(b),
                       static_cast<std::uint32_t>(ChildOf(b, pt.m_index1))};
            // The same pair seen from the other side. With a lone trigger in slot 7 and a body in
            // slot 3 the key starts with 7; if both are triggers it starts with 3, whichever order
            // Bullet used.
            PairKey kb{ka.other, ka.otherChild, ka.trigger, ka.triggerChild};
            // The trigger comes first; two triggers are ordered by slot so the key is stable.
            const bool aFirst = ta && (!tb || ka.trigger < ka.other);
            current.push_back(aFirst ? ka : kb);
        }
    }
    // Several contact points between the same two children give equal keys. Sorting puts them side
    // by side so that unique can drop them, and it gives the order the merge below needs.
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());

    // Ids are rebuilt from the slots' present generations. That also holds for exits, because a
    // destroyed body's keys have already been removed from the old set.
    auto toPair = [this](const PairKey& k) {
        return TriggerPair{IdOf(k.trigger), static_cast<int>(k.triggerChild), IdOf(k.other),
                           static_cast<int>(k.otherChild)};
    };
    auto a = current.begin();
    auto b = overlapping.begin();
    // Walks both sorted lists together. Old {A, B} against new {B, C} gives A as an exit, B as no
    // event and C as an entry.
    while (a != current.end() || b != overlapping.end()) {
        if (b == overlapping.end() || (a != current.end() && *a < *b)) {
            entries.push_back(toPair(*a++));
        } else if (a == current.end() || *b < *a) {
            exits.push_back(toPair(*b++));
        } else {
            ++a;
            ++b;
        }
    }
    // The sorted new set becomes the reference for the next step, and the old storage is reused
    // for building the next one.
    overlapping.swap(current);
}

// ---------------------------------------------------------------------------------------------
// World

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Disabled bodies are already out of the Bullet world, so only those still inside are taken out
// before their objects are destroyed.
PhysicsWorld::~PhysicsWorld() {
    // Bodies first: they point at shapes.
    for (Body& b : impl_->bodies)
        if (b.alive && b.rb->isInWorld()) impl_->world.removeRigidBody(b.rb.get());
    impl_->bodies.clear();
    impl_->shapes.clear();
}

// The world passes its gravity on to bodies, so the loop puts zero back on the dynamic ones that
// opted out with useGravity.
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
    for (Body& b : impl_->bodies)
        if (b.alive && b.type == BodyType::Dynamic && !b.useGravity)
            b.rb->setGravity(btVector3(0, 0, 0));
}
glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl_->world.getGravity());
}

// --- Shapes -----------------------------------------------------------------------------------

namespace {
// Moves the shape into a free slot, or a new one, and returns its handle. The slot's generation
// must be read before the move overwrites it, since it was advanced when the previous shape was
// freed and is what makes that shape's old handles stale.
ShapeId StoreShape(PhysicsWorld::Impl& impl, Shape&& shape) {
    std::uint32_t slot;
    if (!impl.freeShapes.empty()) {
        slot = impl.freeShapes.back();
        impl.freeShapes.pop_back();
        shape.generation = impl.shapes[slot].generation;
        impl.shapes[slot] = std::move(shape);
    } else {
        slot = static_cast<std::uint32_t>(impl.shapes.size());
        impl.shapes.push_back(std::move(shape));
    }
    Shape& s = impl.shapes[slot];
    s.alive = true;
    s.released = false;
    s.users = 0;
    return ShapeId{Pack(slot, s.generation)};
}

// Called from both ends of a shape's life, when the owner releases it and when a body lets go of
// it. Whichever comes last frees it, so a shape dies once it is released and has no users.
void FreeShapeIfUnused(PhysicsWorld::Impl& impl, std::uint32_t slot) {
    Shape& s = impl.shapes[slot];
    if (!s.alive || !s.released || s.users > 0) return;
    const std::uint32_t gen = NextGeneration(s.generation);
    // Assigning an empty Shape destroys the Bullet shape together with the vertex, index or height
    // data it reads. The generation is carried across because the assignment resets it.
    s = Shape{};
    s.generation = gen;
    impl.freeShapes.push_back(slot);
}

// Zero, negative, infinite and NaN values are all replaced by the fallback with a warning, so bad
// input gives a tiny or default shape rather than an error.
float Positive(float v, float fallback, const char* what) {
    if (v > 0.0f && std::isfinite(v)) return v;
    LogWarning("physics: {} {} is not positive, using {}", what, v, fallback);
    return fallback;
}
}  // namespace

// Each axis is checked separately, so one bad extent leaves the others as given. A plate with a
// half height of 0.01 gets a margin of 0.01 instead of 0.04.
ShapeId PhysicsWorld::CreateBox(glm::vec3 halfExtents) {
    Shape s;
    const glm::vec3 h{Positive(halfExtents.x, 0.001f, "box half extent"),
                      Positive(halfExtents.y, 0.001f, "box half extent"),
                      Positive(halfExtents.z, 0.001f, "box half extent")};
    s.shape = std::make_unique<btBoxShape>(ToBt(h));
    // Bullet's box margin sits inside the half extents, which keeps the box its true size;
    // tiny boxes need a margin no larger than themselves.
    s.shape->setMargin(std::min({0.04f, h.x, h.y, h.z}));
    return StoreShape(*impl_, std::move(s));
}

ShapeId PhysicsWorld::CreateSphere(float radius) {
    Shape s;
    s.shape = std::make_unique<btSphereShape>(Positive(radius, 0.001f, "sphere radius"));
    return StoreShape(*impl_, std::move(s));
}

// The height is measured over both caps, while Bullet wants the length of the cylinder between
// them. Radius 0.5 and height 2 give a cylinder of 1; a height below twice the radius gives 0,
// which is a sphere.
ShapeId PhysicsWorld::CreateCapsule(float radius, float height) {
    Shape s;
    radius = Positive(radius, 0.001f, "capsule radius");
    const float cylinder = std::max(0.0f, height - 2.0f * radius);
    s.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    return StoreShape(*impl_, std::move(s));
}

ShapeId PhysicsWorld::CreateTriangleMesh(std::span<const glm::vec3> vertices,
                                         std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.size() < 3 || indices.size() % 3 != 0) {
        LogError("physics: a triangle mesh needs vertices and a multiple of 3 indices (got {}, {})",
                 vertices.size(), indices.size());
        return {};
    }
    // Bullet does not check indices when it reads the mesh, so one past the end would read outside
    // the vertex array. The whole mesh is refused instead.
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            LogError("physics: triangle mesh index {} is past its {} vertices", i, vertices.size());
            return {};
        }
    }
    Shape s;
    s.concave = true;
    // Bullet reads vertices and indices in place and does not copy them, so the shape keeps its
    // own copies and the caller's spans may go away after the call. They must not be resized once
    // meshData points at them.
    s.vertices.reserve(vertices.size());
    for (glm::vec3 v : vertices) s.vertices.push_back(ToBt(v));
    s.indices.assign(indices.begin(), indices.end());
    // Twelve indices make 4 triangles. The strides are in bytes: three ints from one triangle to
    // the next, and a whole btVector3, including its unused fourth component, from one vertex to
    // the next.
    s.meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s.indices.size() / 3), s.indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(s.vertices.size()), &s.vertices[0][0],
        static_cast<int>(sizeof(btVector3)));
    s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshData.get(), true, true);
    return StoreShape(*impl_, std::move(s));
}

// Samples are stored row by row, with columns along x and rows along z. For 3 columns 2 apart and
// heights from 0 to 10, the centering moves the field by 0.5 * 2 * 2 = 2 in x and by 5 in y.
ShapeId PhysicsWorld::CreateHeightField(int columns, int rows, std::span<const float> heights,
                                        float spacingX, float spacingZ) {
    // The product is taken in size_t so that large dimensions do not overflow int before the
    // comparison. At least two samples each way are needed to form a cell.
    if (columns < 2 || rows < 2 || heights.size() != static_cast<std::size_t>(columns) * rows) {
        LogError("physics: a height field of {} x {} samples needs {} heights, got {}", columns,
                 rows, static_cast<long long>(columns) * rows, heights.size());
        return {};
    }
    Shape s;
    s.concave = true;
    // Bullet keeps a pointer to these samples, so the copy has to live as long as the shape. The
    // lowest and highest sample give the vertical bounds it asks for.
    s.heights.assign(heights.begin(), heights.end());
    auto [lo, hi] = std::minmax_element(s.heights.begin(), s.heights.end());
    float minH = *lo, maxH = *hi;
    if (maxH - minH < 1e-3f) maxH = minH + 1e-3f;  // a flat field still needs a thin box
    auto field = std::make_unique<btHeightfieldTerrainShape>(columns, rows, s.heights.data(), minH,
                                                             maxH, 1, false);
    field->setLocalScaling(btVector3(Positive(spacingX, 1.0f, "height field spacing"), 1.0f,
                                     Positive(spacingZ, 1.0f, "height field spacing")));
    field->buildAccelerator();
    // Bullet centres the field on its bounds; put sample (0, 0) at height 0 on the origin.
    s.centering.setOrigin(btVector3(0.5f * (columns - 1) * spacingX, 0.5f * (minH + maxH),
                                    0.5f * (rows - 1) * spacingZ));
    s.shape = std::move(field);
    return StoreShape(*impl_, std::move(s));
}

// Gives up the caller's hold on the shape. From here on the id is dead for new bodies, but bodies
// already built from it keep colliding, and the last one destroyed frees it. A second release
// finds nothing and returns.
void PhysicsWorld::ReleaseShape(ShapeId id) {
    Shape* s = impl_->Find(id);
    if (!s) return;
    s->released = true;
    FreeShapeIfUnused(*impl_, (id.value & kIndexMask) - 1);
}

// --- Bodies -----------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& impl = *impl_;
    // All shapes are checked before a slot is taken, so a bad id fails without leaving a
    // half-built body or a raised use count behind.
    bool concave = false;
    for (const ChildShape& c : desc.shapes) {
        const Shape* s = impl.Find(c.shape);
        if (!s) {
            LogError("physics: a body names a shape that does not exist");
            return {};
        }
        concave = concave || s->concave;
    }

    std::uint32_t slot;
    if (!impl.freeBodies.empty()) {
        slot = impl.freeBodies.back();
        impl.freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(impl.bodies.size());
        // Pack stores slot + 1 in 20 bits, so the highest usable slot is 1048574. One more would
        // spill into the generation bits.
        if (slot >= kIndexMask) {
            LogError("physics: too many bodies");
            return {};
        }
        impl.bodies.emplace_back();
    }
    Body& b = impl.bodies[slot];
    b.alive = true;
    b.type = desc.type;
    // Bullet does not support moving triangle meshes or height fields as dynamic bodies. A single
    // such shape among several is enough to make the whole body kinematic, and the dynamic setters
    // then ignore it.
    if (b.type == BodyType::Dynamic && concave) {
        LogWarning(
            "physics: a triangle mesh or height field cannot be dynamic; body made kinematic");
        b.type = BodyType::Kinematic;
    }
    b.trigger = desc.isTrigger;
    b.enabled = true;
    b.layer = ClampLayer(desc.layer);
    // All shapes start on the body's layer, so the body is not mixed until SetChildLayer moves one
    // of them.
    b.childLayers.assign(desc.shapes.size(), b.layer);
    b.mixedLayers = false;
    b.user = desc.user;
    b.mass = desc.type == BodyType::Dynamic ? Positive(desc.mass, 1.0f, "body mass") : 0.0f;
    b.linearDrag = std::max(0.0f, desc.linearDrag);
    b.angularDrag = std::max(0.0f, desc.angularDrag);
    b.useGravity = desc.useGravity;
    b.freeze = desc.freeze;

    btCollisionShape* shape = nullptr;
    b.shapes.clear();
    b.childCentering.clear();
    b.offset.setIdentity();
    b.hasOffset = false;
    if (desc.shapes.empty()) {
        // Bullet needs some shape on each body, so bodies without any share this one. They can
        // still move but touch nothing.
        shape = &impl.emptyShape;
    } else if (desc.shapes.size() == 1) {
        Shape* s = impl.Find(desc.shapes[0].shape);
        // A lone shape is used directly, without a compound, and its local pose goes into the
        // body's offset. For a sphere centred at (0, 1, 0) on a body at (5, 0, 0), Bullet's
        // transform sits at (5, 1, 0), which is then the centre of mass.
        const btTransform local = ToBt(desc.shapes[0].localPose) * s->centering;
        b.childCentering.push_back(s->centering);
        if (!IsIdentity(local)) {
            b.offset = local;
            b.hasOffset = true;
        }
        shape = s->shape.get();
    } else {
        // With several shapes the compound carries the local poses, the offset stays identity and
        // the centre of mass is the body's own origin. Children are added in the order of
        // desc.shapes, so Bullet's child index matches the index reported in hits.
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(desc.shapes.size()));
        for (const ChildShape& c : desc.shapes) {
            Shape* s = impl.Find(c.shape);
            b.childCentering.push_back(s->centering);
            b.compound->addChildShape(ToBt(c.localPose) * s->centering, s->shape.get());
        }
        shape = b.compound.get();
    }
    for (const ChildShape& c : desc.shapes) {
        // Counted once per child, so a shape used twice counts twice. DestroyBody walks the same
        // list to take the counts back.
        impl.Find(c.shape)->users++;
        b.shapes.push_back(c.shape);
    }

    btVector3 inertia(0, 0, 0);
    if (b.type == BodyType::Dynamic) {
        if (desc.shapes.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * b.mass);  // a small ball's worth
        else
            shape->calculateLocalInertia(b.mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, inertia);
    // The pose is the object's, so the offset is applied here just as Place does later; GetPose
    // takes it off again.
    info.m_startWorldTransform = ToBt(desc.pose) * b.offset;
    info.m_linearDamping = 0;  // drag is ours, applied in Step
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = 0.05f;
    info.m_angularSleepingThreshold = 0.05f;
    b.rb = std::make_unique<btRigidBody>(info);
    // Bullet's callbacks get nothing but the collision object, and the slot stored on it leads
    // back to the body record.
    b.rb->setUserIndex(static_cast<int>(slot));
    b.rb->setUserPointer(desc.user);
    int flags = b.rb->getCollisionFlags();
    if (b.type == BodyType::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet refreshes bounds only for active objects, and a kinematic body is moved from
        // outside at any time, so it must not fall asleep.
        b.rb->setActivationState(DISABLE_DEACTIVATION);
    }
    // Contacts with a trigger are still found, which CollectTriggers depends on, but they push
    // nothing apart.
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.rb->setCollisionFlags(flags);
    if (b.type == BodyType::Dynamic) {
        // Keeps Bullet from handing the world's gravity to this body later, when the world's
        // gravity changes.
        if (!b.useGravity) b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rb->setAngularFactor(AngularFactor(b.freeze));
        b.rb->setLinearFactor(LinearFactor(b.freeze));
        // The factors limit forces and impulses but not a velocity that is set directly. Without
        // the multiplication a starting velocity along a frozen axis would carry the body along
        // it.
        b.rb->setLinearVelocity(ToBt(desc.velocity) * LinearFactor(b.freeze));
        b.rb->setAngularVelocity(ToBt(desc.angularVelocity) * AngularFactor(b.freeze));
        // Step walks this list for drag, so bodies turned kinematic above stay out of it.
        impl.dynamicBodies.push_back(slot);
    }
    // Comes last because the flags, type and shape set above decide how Bullet treats the body
    // when it is added.
    impl.AddToWorld(slot);
    impl.liveBodies++;
    return impl.IdOf(slot);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& impl = *impl_;
    Body* b = impl.Find(id);
    if (!b) return;
    const std::uint32_t slot = (id.value & kIndexMask) - 1;
    // The Bullet body must leave the world before it is destroyed, or the world would keep a
    // pointer to it. The compound goes after the body that uses it, and the shapes are let go only
    // when neither points at them any more.
    impl.RemoveFromWorld(slot);
    std::erase(impl.dynamicBodies, slot);
    b->rb.reset();
    b->compound.reset();
    for (ShapeId s : b->shapes) {
        const std::uint32_t shapeSlot = (s.value & kIndexMask) - 1;
        impl.shapes[shapeSlot].users--;
        FreeShapeIfUnused(impl, shapeSlot);
    }
    // Read before the record is reset, then written back advanced, so handles to the destroyed
    // body no longer match when the slot is reused.
    const std::uint32_t gen = NextGeneration(b->generation);
    *b = Body{};
    b->generation = gen;
    impl.freeBodies.push_back(slot);
    impl.liveBodies--;
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return impl_->Find(id) != nullptr;
}
std::size_t PhysicsWorld::BodyCount() const {
    return impl_->liveBodies;
}

// A disabled body keeps its Bullet object, pose, velocity and shapes, but takes no part in steps
// or queries. Repeating the present state returns early, which avoids adding the body twice. No
// trigger exits are reported on disabling, and enabling it inside a trigger reports an entry after
// the next step.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* b = impl_->Find(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    const std::uint32_t slot = (id.value & kIndexMask) - 1;
    if (enabled) {
        impl_->AddToWorld(slot);
        b->rb->activate(true);
    } else {
        impl_->RemoveFromWorld(slot);
    }
}
bool PhysicsWorld::IsEnabled(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b && b->enabled;
}

// Undoes the offset: Bullet's (5, 1, 0) with an offset of (0, 1, 0) gives the object's (5, 0, 0)
// back. A stale id gives the identity pose, so callers who need to tell the difference ask
// IsValid.
Pose PhysicsWorld::GetPose(BodyId id) const {
    const Body* b = impl_->Find(id);
    if (!b) return {};
    const btTransform& t = b->rb->getWorldTransform();
    return detail::ToPose(b->hasOffset ? t * b->offset.inverse() : t);
}

namespace {
// Bullet works out a kinematic body's velocity from the gap between its interpolation transform
// and its world transform. Moving 0.1 in a step of 0.02 thus gives a speed of 5, which pushes the
// bodies in its way. A teleport moves both transforms, so no such speed arises.
void Place(PhysicsWorld::Impl& impl, Body& b, const Pose& pose, bool teleport) {
    const btTransform t = ToBt(pose) * b.offset;
    b.rb->setWorldTransform(t);
    if (teleport) b.rb->setInterpolationWorldTransform(t);
    // A sleeping dynamic body would otherwise hang where it was put, even in mid-air.
    if (b.type == BodyType::Dynamic) b.rb->activate(true);
    // Static and sleeping bodies do not get their bounds refreshed by a step, and a query may come
    // before the next one. Without this, rays would still look for the body at its old place.
    if (b.rb->isInWorld()) impl.world.updateSingleAabb(b.rb.get());
}
}  // namespace

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    if (Body* b = impl_->Find(id)) Place(*impl_, *b, pose, true);
}
// Meant for steady motion of kinematic bodies, which keep the old transform to move from. Static
// and dynamic bodies are placed as SetPose would place them.
void PhysicsWorld::MoveKinematic(BodyId id, const Pose& pose) {
    if (Body* b = impl_->Find(id)) Place(*impl_, *b, pose, b->type != BodyType::Kinematic);
}

void PhysicsWorld::SetChildPose(BodyId id, int child, const Pose& localPose) {
    Body* b = impl_->Find(id);
    if (!b || child < 0 || child >= static_cast<int>(b->shapes.size())) return;
    // The centering found at creation is applied again, so a height field keeps its first sample
    // at the child's origin after a move.
    const btTransform local = ToBt(localPose) * b->childCentering[child];
    if (b->compound) {
        b->compound->updateChildTransform(child, local, true);
    } else {
        // The pose must be read before the offset changes, since GetPose uses the old one. Moving
        // a lone child from (0, 1, 0) to (0, 2, 0) on a body at (5, 0, 0) takes Bullet's transform
        // from (5, 1, 0) to (5, 2, 0), while the body's pose stays put.
        const Pose pose = GetPose(id);
        b->offset = local;
        b->hasOffset = !IsIdentity(local);
        b->rb->setWorldTransform(ToBt(pose) * b->offset);
        b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    }
    if (b->rb->isInWorld()) impl_->world.updateSingleAabb(b->rb.get());
}
int PhysicsWorld::ChildCount(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b ? static_cast<int>(b->shapes.size()) : 0;
}

BodyType PhysicsWorld::Type(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b ? b->type : BodyType::Static;
}
int PhysicsWorld::Layer(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b ? b->layer : 0;
}
// Moves the whole body, overwriting any layers set per child, so a mixed body becomes uniform
// again.
void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Body* b = impl_->Find(id);
    if (!b) return;
    b->layer = ClampLayer(layer);
    std::fill(b->childLayers.begin(), b->childLayers.end(), b->layer);
    impl_->UpdateLayers(*b);
}
int PhysicsWorld::ChildLayer(BodyId id, int child) const {
    const Body* b = impl_->Find(id);
    if (!b || child < 0 || child >= static_cast<int>(b->childLayers.size())) return 0;
    return b->childLayers[child];
}
void PhysicsWorld::SetChildLayer(BodyId id, int child, int layer) {
    Body* b = impl_->Find(id);
    if (!b || child < 0 || child >= static_cast<int>(b->childLayers.size())) return;
    b->childLayers[child] = ClampLayer(layer);
    // Child 0 also stands for the body's own layer, which is what Layer returns and what the other
    // children are compared with to decide whether the body is mixed.
    if (child == 0) b->layer = b->childLayers[0];
    impl_->UpdateLayers(*b);
}
bool PhysicsWorld::IsTrigger(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b && b->trigger;
}
// A disabled body only records the change and picks it up on its return to the world. For an
// enabled one, re-adding also forgets its overlaps, so a pair that still touches and still
// involves a trigger is reported as entered again.
void PhysicsWorld::SetTrigger(BodyId id, bool isTrigger) {
    Body* b = impl_->Find(id);
    if (!b || b->trigger == isTrigger) return;
    b->trigger = isTrigger;
    int flags = b->rb->getCollisionFlags();
    flags = isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                      : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b->rb->setCollisionFlags(flags);
    if (b->enabled) {
        // The pair filter reads the flag from the proxy: re-adding rebuilds the pairs.
        const std::uint32_t slot = (id.value & kIndexMask) - 1;
        impl_->RemoveFromWorld(slot);
        impl_->AddToWorld(slot);
    }
}
void* PhysicsWorld::User(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b ? b->user : nullptr;
}
void PhysicsWorld::SetUser(BodyId id, void* user) {
    if (Body* b = impl_->Find(id)) {
        b->user = user;
        // The pointer is kept in two places, the record that fills PhysicsHit::user and the Bullet
        // object, and both must change together.
        b->rb->setUserPointer(user);
    }
}

// --- Dynamics ---------------------------------------------------------------------------------

namespace {
// The gate for calls that make sense on dynamic bodies alone. Static and kinematic bodies give
// null just as a stale id does, so those setters quietly do nothing.
Body* Dynamic(PhysicsWorld::Impl& impl, BodyId id) {
    Body* b = impl.Find(id);
    return b && b->type == BodyType::Dynamic ? b : nullptr;
}
}  // namespace

float PhysicsWorld::Mass(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetMass(BodyId id, float mass) {
    Body* b = Dynamic(*impl_, id);
    if (!b) return;
    b->mass = Positive(mass, 1.0f, "body mass");
    btVector3 inertia;
    b->rb->getCollisionShape()->calculateLocalInertia(b->mass, inertia);
    b->rb->setMassProps(b->mass, inertia);
    // Bullet caches the inverse inertia in world space; refreshing it lets a torque applied before
    // the next step use the new mass.
    b->rb->updateInertiaTensor();
}
// Negative and NaN values become 0, which keeps the divisor in Step at 1 or more. Any body accepts
// the values, but Step applies them to dynamic ones only.
void PhysicsWorld::SetDrag(BodyId id, float linearDrag, float angularDrag) {
    if (Body* b = impl_->Find(id)) {
        b->linearDrag = std::max(0.0f, linearDrag);
        b->angularDrag = std::max(0.0f, angularDrag);
    }
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Body* b = Dynamic(*impl_, id);
    if (!b) return;
    b->useGravity = useGravity;
    // The flag governs later changes of the world's gravity and the vector governs the present, so
    // they are changed together. Waking the body lets one that was asleep start to fall.
    if (useGravity) {
        b->rb->setFlags(b->rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->rb->setGravity(impl_->world.getGravity());
    } else {
        b->rb->setFlags(b->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->rb->setGravity(btVector3(0, 0, 0));
    }
    b->rb->activate(true);
}
void PhysicsWorld::SetFreeze(BodyId id, std::uint8_t axes) {
    Body* b = Dynamic(*impl_, id);
    if (!b) return;
    b->freeze = axes;
    b->rb->setAngularFactor(AngularFactor(axes));
    // The new factor does not touch motion already under way, so the present velocity is masked
    // too; otherwise a spinning body would go on turning about a frozen axis.
    b->rb->setAngularVelocity(b->rb->getAngularVelocity() * AngularFactor(axes));
    b->rb->setLinearFactor(LinearFactor(axes));
    b->rb->setLinearVelocity(b->rb->getLinearVelocity() * LinearFactor(axes));
}
glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    if (Body* b = Dynamic(*impl_, id)) {
        b->rb->setLinearVelocity(ToBt(velocity));
        // A sleeping body is not moved by the step, so the new velocity would have no effect
        // without waking it.
        b->rb->activate(true);
    }
}
glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 angularVelocity) {
    if (Body* b = Dynamic(*impl_, id)) {
        b->rb->setAngularVelocity(ToBt(angularVelocity) * AngularFactor(b->freeze));
        b->rb->activate(true);
    }
}

// For a mass of 2, a vector of 10 and a step of 0.02, the speed gained is 0.1 for Force, 0.2 for
// Acceleration, 5 for Impulse and 10 for VelocityChange. The first two add up in Bullet until the
// next step uses them; the others change the velocity at once.
void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    Body* b = Dynamic(*impl_, id);
    if (!b) return;
    btRigidBody& rb = *b->rb;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by the mass, so multiplying by it first cancels that out.
            rb.applyCentralForce(f * b->mass);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // The velocity is written directly, so the frozen axes have to be masked here;
            // Bullet's own force and impulse calls do that themselves.
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    Body* b = Dynamic(*impl_, id);
    if (!b) return;
    btRigidBody& rb = *b->rb;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // An angular acceleration whatever the inertia: scale by the world inertia tensor.
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point, ForceMode mode) {
    Body* b = Dynamic(*impl_, id);
    if (!b) return;
    btRigidBody& rb = *b->rb;
    const btVector3 f = ToBt(force);
    // The lever arm runs from the centre of mass, which for a body with a single offset shape is
    // that shape's centre and not the position GetPose returns. A point exactly there gives no
    // spin.
    const btVector3 rel = ToBt(point) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * b->mass, rel);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // The mass factor makes the centre gain exactly f, while the spin still depends on the
            // inertia and on how far off centre the point lies.
            rb.applyImpulse(f * b->mass, rel);
            break;
    }
    rb.activate(true);
}

// Only a dynamic body can count as asleep; static, kinematic and stale ids all give false.
bool PhysicsWorld::IsSleeping(BodyId id) const {
    const Body* b = impl_->Find(id);
    return b && b->type == BodyType::Dynamic && !b->rb->isActive();
}
void PhysicsWorld::WakeUp(BodyId id) {
    if (Body* b = impl_->Find(id)) b->rb->activate(true);
}

void PhysicsWorld::Step(float dt) {
    Impl& impl = *impl_;
    // Cleared before the check on dt, so a refused step does not leave the previous step's events
    // to be handled twice.
    impl.entries.clear();
    impl.exits.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    for (std::uint32_t slot : impl.dynamicBodies) {
        Body& b = impl.bodies[slot];
        if (!b.enabled || !b.rb->isActive()) continue;
        // Dividing slows the body without ever reversing it, however large the drag or the step. A
        // speed of 10 with drag 5 and a step of 0.02 becomes 10 / 1.1, about 9.09. Sleeping bodies
        // are passed over.
        if (b.linearDrag > 0)
            b.rb->setLinearVelocity(b.rb->getLinearVelocity() / (1.0f + b.linearDrag * dt));
        if (b.angularDrag > 0)
            b.rb->setAngularVelocity(b.rb->getAngularVelocity() / (1.0f + b.angularDrag * dt));
    }
    // maxSubSteps 0 makes Bullet take exactly one step of exactly dt, with no interpolation.
    impl.world.stepSimulation(dt, 0, dt);
    impl.CollectTriggers();
}

// The list belongs to the world and is refilled by the next Step, so it should be read or copied
// before then.
const std::vector<TriggerPair>& PhysicsWorld::TriggerEntries() const {
    return impl_->entries;
}
const std::vector<TriggerPair>& PhysicsWorld::TriggerExits() const {
    return impl_->exits;
}

// --- Queries ----------------------------------------------------------------------------------

std::optional<PhysicsHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, std::int32_t layerMask,
                                                bool hitTriggers) const {
    glm::vec3 dir;
    float length;
    if (!PrepareRay(direction, maxDistance, dir, length)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    ClosestRay cb(*impl_, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    // The fraction cannot show a miss, since it starts at 1 and a hit at the very end has that
    // value too; the object pointer can.
    if (!cb.m_collisionObject) return std::nullopt;
    PhysicsHit hit;
    // Bullet reports how far along the segment the hit lies. A fraction of 0.2 on a ray of length
    // 50 is a distance of 10, in world units even if the direction passed in was not of unit
    // length.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = ToGlm(cb.normal.normalized());
    const std::uint32_t slot = Impl::SlotOf(cb.m_collisionObject);
    hit.body = impl_->IdOf(slot);
    hit.child = impl_->ChildOf(cb.m_collisionObject, cb.rawChild);
    hit.user = impl_->bodies[slot].user;
    return hit;
}

std::size_t PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     std::int32_t layerMask, bool hitTriggers,
                                     std::vector<PhysicsHit>& out) const {
    // Emptied before the ray is checked, so a ray that can hit nothing does not leave an earlier
    // query's hits in the caller's buffer.
    out.clear();
    glm::vec3 dir;
    float length;
    if (!PrepareRay(direction, maxDistance, dir, length)) return 0;
    AllRay cb(*impl_, out, layerMask, hitTriggers);
    impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    // Turns the fractions the callback stored into distances, and only then can the points be
    // computed. A zero normal is left as it is, since normalising it would divide by zero.
    for (PhysicsHit& h : out) {
        h.distance *= length;
        h.point = origin + dir * h.distance;
        const float n2 = glm::dot(h.normal, h.normal);
        if (n2 > 0.0f) h.normal /= std::sqrt(n2);
    }
    return out.size();
}

std::vector<PhysicsHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, std::int32_t layerMask,
                                                 bool hitTriggers) const {
    std::vector<PhysicsHit> out;
    RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, out);
    return out;
}

std::optional<PhysicsHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius,
                                                   glm::vec3 direction, float maxDistance,
                                                   std::int32_t layerMask, bool hitTriggers) const {
    glm::vec3 dir;
    float length;
    if (!PrepareRay(direction, maxDistance, dir, length) || !(radius > 0.0f)) return std::nullopt;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ClosestSweep cb(*impl_, layerMask, hitTriggers);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.object) return std::nullopt;
    PhysicsHit hit;
    // This is how far the sphere's centre travels, not the distance to the point touched. A sphere
    // of radius 0.5 sent straight at a wall 10 away stops at about 9.5, with the hit point on the
    // wall.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ToGlm(cb.point);
    hit.normal = ToGlm(cb.normal.normalized());
    const std::uint32_t slot = Impl::SlotOf(cb.object);
    hit.body = impl_->IdOf(slot);
    hit.child = impl_->ChildOf(cb.object, cb.rawChild);
    hit.user = impl_->bodies[slot].user;
    return hit;
}

std::size_t PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::int32_t layerMask,
                                        bool hitTriggers, std::vector<PhysicsHit>& out) const {
    out.clear();
    if (!(radius > 0.0f)) return 0;
    btSphereShape sphere(radius);
    // The probe lives on the stack and is not added to the world; contactTest takes it as an
    // argument, so the query leaves the world's bodies and trigger pairs as they were.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb(*impl_, &probe, out, layerMask, hitTriggers);
    impl_->world.contactTest(&probe, cb);
    return out.size();
}

}  // namespace engine
