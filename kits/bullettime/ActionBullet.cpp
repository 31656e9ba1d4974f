#include "kits/bullettime/ActionBullet.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "kits/bullettime/ActionCamera.hpp"
#include "kits/bullettime/CameraPreset.hpp"
#include "kits/bullettime/HitReceiver.hpp"
#include "kits/bullettime/ZonePick.hpp"

namespace kits {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

LONGSHOT_COMPONENT(ActionBullet, engine::Behaviour)

void ActionBullet::Reflect(engine::TypeBuilder<ActionBullet>& t) {
    t.field("Speed", &ActionBullet::Speed)
        .field("LifeTime", &ActionBullet::LifeTime)
        .field("DetectLength", &ActionBullet::DetectLength)
        .field("MinSegment", &ActionBullet::MinSegment)
        .field("TargetDetectLength", &ActionBullet::TargetDetectLength)
        .field("FirstDetectLength", &ActionBullet::FirstDetectLength)
        .field("ConeAngle", &ActionBullet::ConeAngle)
        .field("MaxHitCount", &ActionBullet::MaxHitCount)
        .field("ZoneDepth", &ActionBullet::ZoneDepth)
        .field("HitForce", &ActionBullet::HitForce)
        .field("Damage", &ActionBullet::Damage)
        .field("UseGravity", &ActionBullet::UseGravity)
        .field("IgnoreTag", &ActionBullet::IgnoreTag)
        .field("ParticleHit", &ActionBullet::ParticleHit)
        .field("ParticleSticky", &ActionBullet::ParticleSticky)
        .field("ParticleLife", &ActionBullet::ParticleLife)
        .order(kExecutionOrder);
}

CameraPreset* ActionBullet::preset() const {
    return preset_.get();
}

void ActionBullet::SkipTo(Vector3 point) {
    if (!released_ || finished_) return;
    transform().SetPosition(point);
}

void ActionBullet::Awake() {
    // The preset is chosen when the bullet is made, released or not.
    if (ActionCamera* cam = ActionCamera::Current()) preset_ = cam->PickPreset();
    if (CameraPreset* p = preset_.get()) p->Shoot(gameObject());
}

void ActionBullet::OnEnable() {
    if (!released_) Release();
}

void ActionBullet::Release() {
    released_ = true;
    engine::Transform& t = transform();
    pointShoot = t.position();
    releaseDir_ = engine::Vec3::Normalized(t.forward());
    if (glm::length(releaseDir_) < 0.5f) releaseDir_ = Vector3(0, 0, 1);
    lastStepPos_ = pointShoot;

    engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    if (!rb) rb = gameObject().AddComponent<engine::Rigidbody>();
    rb->mass = 1.f;
    rb->drag = 0.f;
    rb->useGravity = UseGravity;
    rb->isKinematic = false;
    rb->velocity = releaseDir_ * Speed;
    body_ = rb;
    StartCoroutine(Expire());

    if (TestPath(pointShoot, releaseDir_, DetectLength, true)) return;
    if (UseGravity) return;
    // Tell the preset of every target straight ahead.
    CameraPreset* p = preset_.get();
    if (!p) return;
    auto hits = Physics::RaycastAll(pointShoot, releaseDir_, FirstDetectLength, kHitMask);
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& h : hits) {
        if (!h.collider || !preset_) continue;
        if (auto* target = h.collider->GetComponent<HitReceiver>())
            preset_->FirstDetected(*this, *target, h.point);
    }
}

void ActionBullet::FixedUpdate() {
    if (!released_ || finished_) return;
    engine::Transform& t = transform();
    const Vector3 pos = t.position();
    if (engine::Rigidbody* rb = body_.get())
        if (glm::length(rb->velocity) > 1e-4f) t.SetForward(rb->velocity);

    // The stretch flown since the previous step, tested from where the bullet was and never
    // shorter than MinSegment.
    Vector3 travel = pos - lastStepPos_;
    float moved = glm::length(travel);
    Vector3 dir = moved > 1e-5f ? travel / moved : engine::Vec3::Normalized(t.forward());
    lastStepPos_ = pos;
    if (TestPath(pos - dir * moved, dir, std::max(moved, MinSegment), false)) return;

    if (!targetReported_ && preset_) {
        RaycastHit ahead;
        const Vector3 fwd = engine::Vec3::Normalized(t.forward());
        if (Physics::Raycast(pos, fwd, ahead, TargetDetectLength, kHitMask) && ahead.collider)
            if (auto* target = ahead.collider->GetComponent<HitReceiver>()) {
                targetReported_ = true;
                preset_->TargetDetected(*this, *target, ahead.point);
            }
    }
}

bool ActionBullet::Counts(const RaycastHit& hit) const {
    engine::Collider* c = hit.collider.get();
    if (!c) return false;
    const Vector3 toPoint = hit.point - pointShoot;
    if (glm::length(toPoint) > 1e-4f && engine::Vec3::Angle(toPoint, releaseDir_) > ConeAngle)
        return false;
    const std::string& tag = c->gameObject().tag;
    // Bullets pass through their own kind; an untagged bullet would otherwise pass through
    // every untagged thing, the ground included.
    if (tag == gameObject().tag && tag != "Untagged") return false;
    if (std::find(IgnoreTag.begin(), IgnoreTag.end(), tag) != IgnoreTag.end()) return false;
    return std::find(struck_.begin(), struck_.end(), c->GetInstanceID()) == struck_.end();
}

bool ActionBullet::TestPath(Vector3 from, Vector3 dir, float length, bool atRelease) {
    auto hits = Physics::RaycastAll(from, dir, length, kHitMask);
    std::erase_if(hits, [this](const RaycastHit& h) { return !Counts(h); });
    if (hits.empty()) return false;
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    Finish();
    // The inner zones of a struck target may lie past the end of this stretch.
    auto through = Physics::RaycastAll(from, dir, length + ZoneDepth, kHitMask);
    std::erase_if(through, [this](const RaycastHit& h) { return !Counts(h); });
    std::vector<const engine::GameObject*> targets;  // each takes one hit
    for (const RaycastHit& h : hits) {
        if (hitCount_ >= MaxHitCount) break;
        if (!h.collider) continue;  // removed by an earlier hit's reaction
        const HitReceiver* receiver = h.collider->GetComponent<HitReceiver>();
        if (!receiver) {
            Handle(h, h, dir, atRelease);
            continue;
        }
        const engine::GameObject* target = TargetOf(*receiver);
        if (std::find(targets.begin(), targets.end(), target) != targets.end()) continue;
        targets.push_back(target);
        const RaycastHit& zone = PickZone(through, h, from, dir);
        // Every zone of the target on the path is spent with this hit.
        for (const RaycastHit& t : through)
            if (t.collider)
                if (auto* z = t.collider->GetComponent<HitReceiver>(); z && TargetOf(*z) == target)
                    struck_.push_back(t.collider->GetInstanceID());
        Handle(h, zone.collider ? zone : h, dir, atRelease);
    }
    return true;
}

void ActionBullet::Handle(const RaycastHit& hit, const RaycastHit& zoneHit, Vector3 dir,
                          bool atRelease) {
    ++hitCount_;
    struck_.push_back(hit.collider->GetInstanceID());
    if (engine::Rigidbody* rb = hit.rigidbody.get())
        rb->AddForceAtPosition(dir * float(HitForce), hit.point);

    engine::GameObject& struck = zoneHit.collider->gameObject();
    if (auto* target = struck.GetComponent<HitReceiver>()) {
        engine::Ref<HitReceiver> zone(target);
        // The zone that counts, told where the bullet went in: marks and effects sit on the
        // skin, not on the organ inside.
        RaycastHit delivered = zoneHit;
        delivered.point = hit.point;
        delivered.normal = hit.normal;
        delivered.distance = hit.distance;
        if (target->ParticleHit)
            SpawnEffect(*target->ParticleHit, delivered, struck.transform().rotation());
        if (!atRelease && preset_) preset_->TargetHited(*this, *target, hit.point);
        // At the struck point, 10 cm short of the surface: rays cast from the bullet in the rest
        // of this step must still see what it struck, and a ray starting within the physics
        // margin of a shape does not.
        transform().SetPosition(hit.point - dir * kSurfaceGap);
        if (zone) zone->OnHit(delivered, *this);
        if (delivered.collider)
            delivered.collider->gameObject().SendMessageUpwards("ApplyDamage", float(Damage));
        gameObject().SendMessageUpwards("DoHit");
    } else if (ParticleHit) {
        SpawnEffect(*ParticleHit, hit, engine::Quat::LookRotation(hit.normal));
    }
}

void ActionBullet::SpawnEffect(const engine::GameObject& templ, const RaycastHit& hit,
                               engine::Quaternion rotation) {
    engine::GameObject* fx = engine::Instantiate(templ, hit.point, rotation);
    if (ParticleSticky && hit.collider) fx->transform().SetParent(&hit.collider->transform());
    engine::Destroy(fx, ParticleLife);
}

void ActionBullet::Finish() {
    finished_ = true;
    // The bullet stops where it struck and goes at the end of the frame.
    if (engine::Rigidbody* rb = body_.get()) {
        rb->velocity = Vector3(0);
        rb->isKinematic = true;
    }
    StartCoroutine(GoAtEndOfFrame());
}

engine::Routine ActionBullet::Expire() {
    co_await engine::WaitForSeconds{LifeTime};
    if (!finished_) co_await GoAtEndOfFrame();
}

// The game hears of the end while the bullet and what rides on it (the follow camera) still
// exist; the bullet goes right after, in the same frame.
engine::Routine ActionBullet::GoAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame{};
    NotifyGone();
    engine::Destroy(&gameObject());
}

void ActionBullet::NotifyGone() {
    if (notified_) return;
    notified_ = true;
    if (OnBulletDestroyed) OnBulletDestroyed(gameObject());
}

void ActionBullet::OnDestroy() {
    // Removed some other way (its scene unloading, the game closing): the objects around it are
    // going too, so the game's hook, which moves the follow camera, is not called here.
    notified_ = true;
}

}  // namespace kits
