#include "engine/physics/CapsuleCharacter.hpp"

#include "engine/physics/detail/WorldImpl.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

using detail::ToBt;
using detail::ToGlm;

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kTiny = 1e-5f;
constexpr int kSlideIterations = 4;

float Length(glm::vec3 v) {
    return std::sqrt(glm::dot(v, v));
}

// Closest blocking hit of a capsule sweep. Hits on surfaces the motion leaves or runs along are
// skipped: a capsule resting on the ground or against a wall must be free to move off it.
struct CharacterSweep final : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    btVector3 direction;
    int mask;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

    CharacterSweep(const btCollisionObject* s, const btVector3& dir, int m)
        : self(s), direction(dir), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && detail::QueryAccepts(proxy, mask, false);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            object = r.m_hitCollisionObject;
            normal = n;
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
};

// Deepest overlaps of the capsule with solid bodies, summed into one push out.
struct Penetrations final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;   // our body in the world, skipped
    const btCollisionObject* probe;  // the capsule tested, outside the world
    int mask;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;

    Penetrations(const btCollisionObject* s, const btCollisionObject* p, int m)
        : self(s), probe(p), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && detail::QueryAccepts(proxy, mask, false);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar depth = -cp.getDistance();
        if (depth <= btScalar(1e-4)) return 0;
        // m_normalWorldOnB points from B towards A.
        const btVector3 out =
            w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += out * depth;
        deepest = std::max(deepest, depth);
        return 0;
    }
};

}  // namespace

struct CapsuleCharacter::Shapes {
    std::unique_ptr<btCapsuleShape> sweep;
};

CapsuleCharacter::CapsuleCharacter(PhysicsWorld& world, const CharacterDesc& desc)
    : world_(world),
      shapes_(std::make_unique<Shapes>()),
      position_(desc.position),
      radius_(std::max(desc.radius, 0.01f)),
      height_(desc.height),
      stepOffset_(std::max(desc.stepOffset, 0.0f)),
      slopeLimit_(45.0f),
      minGroundY_(0.0f),
      skin_(std::max(desc.skinWidth, 0.001f)),
      layer_(desc.layer),
      mask_(desc.collisionMask),
      user_(desc.user) {
    SetSlopeLimit(desc.slopeLimit);
    Rebuild();
}

CapsuleCharacter::~CapsuleCharacter() {
    world_.DestroyBody(body_);
    world_.ReleaseShape(bodyShape_);
}

void CapsuleCharacter::Rebuild() {
    height_ = std::max(height_, 2.0f * radius_);
    if (body_) world_.DestroyBody(body_);
    if (bodyShape_) world_.ReleaseShape(bodyShape_);
    bodyShape_ = world_.CreateCapsule(radius_, height_);
    BodyDesc desc;
    desc.type = BodyType::Kinematic;
    desc.shapes = {{bodyShape_, {}}};
    desc.pose.position = position_;
    desc.layer = layer_;
    desc.user = user_;
    body_ = world_.CreateBody(desc);
    shapes_->sweep = std::make_unique<btCapsuleShape>(radius_, height_ - 2.0f * radius_);
}

void CapsuleCharacter::SetDimensions(float radius, float height) {
    radius_ = std::max(radius, 0.01f);
    height_ = height;
    Rebuild();
}

void CapsuleCharacter::SetSlopeLimit(float degrees) {
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
    minGroundY_ = std::cos(glm::radians(slopeLimit_)) - 1e-4f;
}

void CapsuleCharacter::SetPosition(glm::vec3 position) {
    position_ = position;
    grounded_ = false;
    velocity_ = glm::vec3(0.0f);
    world_.SetPose(body_, {position_});
}

bool CapsuleCharacter::Walkable(glm::vec3 normal) const {
    return normal.y >= minGroundY_;
}

// A sweep normal is the contact normal: on the edge of a step it leans towards the capsule even
// though the step's faces are flat and upright. Looking at the surface itself, just past the
// contact, tells an edge from a slope.
std::optional<glm::vec3> CapsuleCharacter::SurfaceNormal(const SweepHit& hit) const {
    glm::vec3 flat{hit.normal.x, 0.0f, hit.normal.z};
    const float flatLen = Length(flat);
    if (flatLen > kTiny) flat /= flatLen;
    const glm::vec3 origin = hit.point - flat * 0.02f + kUp * 0.05f;
    auto probe = world_.Raycast(origin, -kUp, 0.1f, mask_, false);
    if (!probe || probe->body == body_) return std::nullopt;
    return probe->normal;
}

// Ground to stand on: a gentle enough contact, or the flat top beside an edge.
bool CapsuleCharacter::GroundWalkable(const SweepHit& hit) const {
    if (Walkable(hit.normal)) return true;
    if (hit.normal.y <= 0.0f) return false;
    auto surface = SurfaceNormal(hit);
    return surface && Walkable(*surface);
}

// A slope to walk up while moving: the contact must be on a gentle face, not on an edge, which
// only the step lift may carry the capsule over.
bool CapsuleCharacter::ClimbableSlope(const SweepHit& hit) const {
    if (!Walkable(hit.normal)) return false;
    auto surface = SurfaceNormal(hit);
    return surface && glm::dot(*surface, hit.normal) > 0.99f;
}

CapsuleCharacter::SweepHit CapsuleCharacter::Sweep(glm::vec3 from, glm::vec3 motion) const {
    SweepHit result;
    const float len = Length(motion);
    if (len < kTiny) return result;
    const btCollisionObject* self = world_.impl().Rigid(body_);
    const btVector3 dir = ToBt(motion / len);
    CharacterSweep cb(self, dir, mask_);
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
    world_.impl().world.convexSweepTest(shapes_->sweep.get(), a, b, cb);
    if (!cb.object) return result;
    result.hit = true;
    result.distance = cb.m_closestHitFraction * len;
    result.normal = ToGlm(cb.normal.normalized());
    result.point = ToGlm(cb.point);
    return result;
}

// Pushes the capsule out of anything it overlaps (something moved into it, or it was placed
// there), a few rounds at most.
void CapsuleCharacter::Recover() {
    btCollisionObject probe;
    probe.setCollisionShape(shapes_->sweep.get());
    for (int round = 0; round < 4; ++round) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position_)));
        Penetrations cb(world_.impl().Rigid(body_), &probe, mask_);
        world_.impl().world.contactTest(&probe, cb);
        if (cb.deepest <= btScalar(1e-4)) return;
        position_ += ToGlm(cb.push) + glm::normalize(ToGlm(cb.push)) * skin_ * 0.5f;
    }
}

void CapsuleCharacter::SlideHorizontal(glm::vec3 motion, unsigned& flags) {
    const glm::vec3 wanted = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = Length(motion);
        if (len < kTiny) return;
        const glm::vec3 dir = motion / len;
        const SweepHit hit = Sweep(position_, motion);
        if (!hit.hit) {
            position_ += motion;
            return;
        }
        const float advance = std::max(0.0f, hit.distance - skin_);
        position_ += dir * advance;
        glm::vec3 n = hit.normal;
        if (ClimbableSlope(hit)) {
            flags |= CollidedBelow;
        } else {
            flags |= n.y < -0.5f ? CollidedAbove : CollidedSides;
            // Too steep to climb: treat it as an upright wall so sliding stays level.
            n.y = 0.0f;
            const float nLen = Length(n);
            if (nLen < kTiny) return;
            n /= nLen;
        }
        glm::vec3 rest = dir * (len - advance);
        rest -= n * glm::dot(rest, n);
        // Never let sliding turn the capsule back against the wanted direction.
        if (glm::dot(glm::vec3(rest.x, 0.0f, rest.z), wanted) <= 0.0f) return;
        motion = rest;
    }
}

unsigned CapsuleCharacter::Move(glm::vec3 displacement, float dt) {
    const glm::vec3 start = position_;
    const bool wasGrounded = grounded_;
    Recover();
    const glm::vec3 base = position_;
    const glm::vec3 horizontal{displacement.x, 0.0f, displacement.z};
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    const bool walking = Length(horizontal) > kTiny;

    unsigned flags = CollidedNone;
    SweepHit ground;
    bool landed = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool stepping = attempt == 0 && wasGrounded && walking && stepOffset_ > 0.0f;
        position_ = base;
        flags = CollidedNone;

        // Up: the caller's rise first, then the step lift.
        float lifted = 0.0f;
        const float up = rise + (stepping ? stepOffset_ : 0.0f);
        if (up > 0.0f) {
            const SweepHit hit = Sweep(position_, kUp * up);
            const float moved = hit.hit ? std::max(0.0f, hit.distance - skin_) : up;
            position_ += kUp * moved;
            if (hit.hit && moved < rise) flags |= CollidedAbove;
            lifted = std::max(0.0f, moved - rise);
        }

        SlideHorizontal(horizontal, flags);

        // Down: undo the lift, the caller's fall, and, when walking on ground, a little more so
        // the capsule follows the ground down a slope instead of skipping off it.
        const float must = lifted + fall;
        const float snap =
            wasGrounded && displacement.y <= 0.0f
                ? Length(horizontal) * std::tan(glm::radians(slopeLimit_)) + 2.0f * skin_
                : 2.0f * skin_;
        const SweepHit hit = Sweep(position_, -kUp * (must + snap));
        landed = false;
        if (hit.hit && (hit.distance <= must + skin_ || GroundWalkable(hit))) {
            position_ -= kUp * std::max(0.0f, hit.distance - skin_);
            landed = true;
            ground = hit;
        } else {
            position_ -= kUp * must;
        }
        // A step lift must not leave the capsule perched on something higher than the step
        // offset (the rim of a taller step), nor carry it up a slope too steep to walk: in
        // either case, try again without the lift.
        if (stepping && landed) {
            const float baseFeet = base.y - 0.5f * height_;
            const bool tooHigh = ground.point.y > baseFeet + stepOffset_ + skin_;
            const bool tooSteep = position_.y > base.y + 1e-3f && !GroundWalkable(ground);
            if (tooHigh || tooSteep) continue;
        }
        break;
    }

    if (landed) {
        flags |= CollidedBelow;
        groundNormal_ = ground.normal;
    }
    grounded_ = landed;
    collisions_ = flags;
    velocity_ = dt > 0.0f ? (position_ - start) / dt : glm::vec3(0.0f);
    world_.SetPose(body_, {position_});
    return flags;
}

}  // namespace engine
