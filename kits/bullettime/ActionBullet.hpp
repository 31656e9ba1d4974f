#pragma once
// The bullet of the bullet-time kit. The bullet template holds it disabled; enabling it releases
// the bullet: a rigid body of mass 1 flies it at Speed along its forward axis, it dies after
// LifeTime seconds of game time, and every physics step it tests the stretch it has just flown,
// so even the fastest bullet never passes through a wall or the ground. A struck collider ends
// the bullet: hit receivers get their OnHit and "ApplyDamage" goes up the struck object's
// parents. A target takes one hit, delivered to the zone that counts along the path (its organ
// when the path goes on through one, see ZonePick.hpp), where the bullet entered it. The preset
// taken from the action camera hears of targets ahead and of the impact.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace kits {

class CameraPreset;
class HitReceiver;

class ActionBullet : public engine::Behaviour {
  public:
    // Every layer except 2, 4, 26, 27 and 29 (ignore-raycast, water and walk-through layers).
    static constexpr int kHitMask = static_cast<int>(0xD3FFFFEBu);
    // The flight runs its physics step before the bullet's other components.
    static constexpr int kExecutionOrder = -50;
    static constexpr float kSurfaceGap = 0.1f;

    float Speed = 790.f;
    float LifeTime = 3.f;              // game seconds
    float DetectLength = 20.f;         // the release test
    float MinSegment = 2.f;            // shortest per-step test
    float TargetDetectLength = 40.f;   // in flight: a target this close is reported ahead
    float FirstDetectLength = 2000.f;  // at release: targets this far are reported
    float ConeAngle = 60.f;            // hits outside this cone from the release point are ignored
    int MaxHitCount = 10;
    float ZoneDepth = 10.f;  // how far past the entry a target's inner zones are sought
    int HitForce = 3000;
    int Damage = 10;
    bool UseGravity = false;
    std::vector<std::string> IgnoreTag{"Player"};
    engine::Ref<engine::GameObject> ParticleHit;  // the bullet's own impact effect
    bool ParticleSticky = false;                  // effects become children of what was struck
    float ParticleLife = 7.f;

    // Where the bullet was released (set at release).
    engine::Vector3 pointShoot{0.f};

    // Called when a bullet goes away, by impact or at the end of its life, at the end of the
    // frame just before the bullet object is removed (the game takes its follow camera off the
    // bullet and hands the view back to its cameras here).
    static inline std::function<void(engine::GameObject&)> OnBulletDestroyed;

    bool released() const { return released_; }
    bool finished() const { return finished_; }
    int hitCount() const { return hitCount_; }
    CameraPreset* preset() const;
    // Moves a flying bullet on along its path to `point` (a player who has seen enough of the
    // flight); the stretch it skips is still tested at its next step, so it passes through
    // nothing. Nothing before release or after the hit.
    void SkipTo(engine::Vector3 point);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<ActionBullet>& t);

  private:
    void Release();
    // Tests a stretch of the path; true when a collider counted (the bullet ends).
    bool TestPath(engine::Vector3 from, engine::Vector3 dir, float length, bool atRelease);
    bool Counts(const engine::RaycastHit& hit) const;
    // `hit` is where the bullet entered; `zone`, the collider that takes the hit.
    void Handle(const engine::RaycastHit& hit, const engine::RaycastHit& zone, engine::Vector3 dir,
                bool atRelease);
    void SpawnEffect(const engine::GameObject& templ, const engine::RaycastHit& hit,
                     engine::Quaternion rotation);
    void Finish();
    engine::Routine Expire();
    engine::Routine GoAtEndOfFrame();
    void NotifyGone();

    engine::Ref<CameraPreset> preset_;
    engine::Ref<engine::Rigidbody> body_;
    engine::Vector3 releaseDir_{0.f, 0.f, 1.f};
    engine::Vector3 lastStepPos_{0.f};
    std::vector<uint64_t> struck_;
    int hitCount_ = 0;
    bool released_ = false;
    bool finished_ = false;
    bool targetReported_ = false;
    bool notified_ = false;
};

}  // namespace kits
