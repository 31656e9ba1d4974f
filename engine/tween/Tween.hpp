#pragma once
// Tweens: move, rotate or turn a transform toward a target over a duration, or run a float from
// one value to another, with an ease. They advance once a frame in step 5 (after routines,
// before animation sampling) in scaled time unless told otherwise.
//
//   Tween::Move(cam, endPoint, 0.045f);                           // world position
//   Tween::LookAt(cam, bullet.position(), 0.01f, Ease::Linear);
//   Tween::Rotate(gun, Vector3(0, 90, 0), 2.f).SetDelay(0.5f).OnComplete([] { ... });
//   Tween::Value(0.f, 1.f, 0.3f, [img](float a) { ... }).SetOwner(*img);
//
// Rules: a tween starts from where its transform is when it starts (after its delay) and sets
// the target exactly on its last step, then calls its on-complete. A new Move on a transform
// replaces the running Move of it; a new Rotate or LookAt replaces the running Rotate or LookAt
// (both turn it). A replaced, cancelled or orphaned tween never calls its on-complete. Tweens of
// a destroyed transform (or owner) drop silently. Without the tween system installed, starting a
// tween does nothing.
#include <cstdint>
#include <functional>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class Transform;

// Names a started tween; setters apply while it still runs and are no-ops afterwards.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    TweenHandle& SetDelay(float seconds);
    // Real time instead of scaled time (keeps running while the game is slowed or paused).
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    // Drops the tween when `owner` is destroyed (for Value tweens whose setter uses it).
    TweenHandle& SetOwner(Object& owner);
    void Cancel();
    bool active() const;  // waiting or running
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

struct Tween {
    static TweenHandle Move(Transform& t, Vector3 target, float duration, Ease ease = Ease::OutQuad,
                            bool local = false);
    static TweenHandle Rotate(Transform& t, Vector3 targetEuler, float duration,
                              Ease ease = Ease::OutQuad, bool local = false);
    static TweenHandle Rotate(Transform& t, Quaternion target, float duration,
                              Ease ease = Ease::OutQuad, bool local = false);
    // Turns the transform until its forward axis points at `point` (world space).
    static TweenHandle LookAt(Transform& t, Vector3 point, float duration,
                              Ease ease = Ease::OutQuad);
    static TweenHandle Value(float from, float to, float duration,
                             std::function<void(float)> setter, Ease ease = Ease::Linear);

    // Stops every tween of the transform.
    static void Cancel(Transform& t);
    static void CancelAll();
    static bool IsTweening(const Transform& t);
    static int Count();  // waiting or running
};

}  // namespace engine
