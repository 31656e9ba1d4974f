/*
 * Runs camera shots and slow motion as two independent timers, both measured on the unscaled clock
 * so that changing the time scale does not stretch them. Update ends the shot and eases the scale;
 * LateUpdate then places and aims the camera while a shot is active. Placement works through
 * anchor_, which SetPosition sets and following shifts.
 */
#include "kits/bullettime/ActionCamera.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "kits/bullettime/CameraPreset.hpp"

namespace kits {

using engine::Time;
using engine::Vector3;

LONGSHOT_COMPONENT(ActionCamera, engine::Behaviour)

void ActionCamera::Reflect(engine::TypeBuilder<ActionCamera>& t) {
    t.field("Presets", &ActionCamera::Presets)
        .field("RandomPreset", &ActionCamera::RandomPreset)
        .field("PresetIndex", &ActionCamera::PresetIndex)
        .field("Distance", &ActionCamera::Distance)
        .field("Damping", &ActionCamera::Damping)
        .field("TimeEasing", &ActionCamera::TimeEasing)
        .field("LengthMult", &ActionCamera::LengthMult)
        .field("CameraOffset", &ActionCamera::CameraOffset);
}

void ActionCamera::Awake() {
    current_ = this;
    ShowCamera(false);
}

void ActionCamera::OnDestroy() {
    // A newer camera may have taken over current_ in its Awake, and that one must stay registered.
    if (current_ == this) current_ = nullptr;
}

CameraPreset* ActionCamera::PickPreset() const {
    if (Presets.empty()) return nullptr;
    const int n = static_cast<int>(Presets.size());
    int i = PresetIndex;
    // An index outside the list falls back to a random entry. The result is used directly as an
    // index, so this relies on Range excluding n.
    if (RandomPreset || i < 0 || i >= n) i = engine::Random::Range(0, n);
    return Presets[static_cast<size_t>(i)].get();
}

void ActionCamera::ActionShot(float duration) {
    InAction = true;
    actionEnd_ = Time::unscaledTimeAsDouble + duration;
    ShowCamera(true);
}

void ActionCamera::SlowMotion(float scale, float duration) {
    slowing_ = true;
    slowScale_ = scale;
    slowEnd_ = Time::unscaledTimeAsDouble + duration;
}

void ActionCamera::SlowMotionImmediate(float scale, float duration) {
    SlowMotion(scale, duration);
    if (TimeEasing) ApplyScale(scale);
}

void ActionCamera::SetPosition(Vector3 point, bool blend) {
    anchor_ = point;
    blending_ = blend;
    // Following adds the target's movement since followLast_, so it is refreshed here to keep
    // earlier movement out of the new anchor. Set ObjectLookAt before calling this.
    if (ObjectLookAt) followLast_ = ObjectLookAt->transform().position();
    if (!blend) transform().SetPosition(point);
}

void ActionCamera::SetPositionDistance(Vector3 point, bool blend) {
    Vector3 back = transform().position() - point;
    // With the camera practically on the point there is no direction to normalize, so it backs off
    // against its own view. Otherwise it keeps its side: with Distance 4 and LengthMult 1, a
    // camera 10 units away ends up 4 away on the same line.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : -transform().forward();
    SetPosition(point + back * Distance * LengthMult, blend);
}

void ActionCamera::ApplyScale(float scale) {
    Time::timeScale = scale;
    // Scaling the physics step along with time keeps about 50 steps per real second: at scale 0.1
    // the step is 0.002 game seconds.
    Time::fixedDeltaTime = scale * 0.02f;
}

// Drops the follow state so the next shot starts clean. Slow motion is left alone, since it has
// its own end time.
void ActionCamera::EndAction() {
    InAction = false;
    Detected = false;
    HitTarget = false;
    FollowOn = false;
    ObjectLookAt = nullptr;
    ShowCamera(false);
}

void ActionCamera::ShowCamera(bool on) {
    if (auto* cam = GetComponent<engine::Camera>()) cam->SetEnabled(on);
}

void ActionCamera::Update() {
    const double now = Time::unscaledTimeAsDouble;
    if (InAction && now >= actionEnd_) EndAction();
    if (slowing_ && TimeEasing) {
        const bool holding = now < slowEnd_;
        const float target = holding ? slowScale_ : 1.f;
        // With the default Damping of 8 the scale moves by 2 per real second, so easing from 1 to
        // 0.1 takes about 0.45 seconds.
        const float step = Time::unscaledDeltaTime * Damping * 0.25f;
        const float next = engine::Mathf::MoveTowards(Time::timeScale, target, step);
        ApplyScale(next);
        // Past the end time, slowing_ stays set until the scale is back at 1. The exact comparison
        // relies on MoveTowards landing on its target.
        if (!holding && next == 1.f) slowing_ = false;
    } else if (slowing_ && now >= slowEnd_) {
        // Without TimeEasing the scale is not touched here, and the flag simply runs out with the
        // timer.
        slowing_ = false;
    }
}

void ActionCamera::LateUpdate() {
    if (!InAction) return;
    engine::Transform& t = transform();
    if (FollowOn && ObjectLookAt) {
        // Ride along with what we follow, keeping where we were placed relative to it.
        const Vector3 now = ObjectLookAt->transform().position();
        anchor_ += now - followLast_;
        followLast_ = now;
    }
    // The offset turns with the camera's rotation as it stands before this frame's LookAt. When
    // blending, the camera covers a share of the remaining gap, about 0.13 per frame at 60 frames
    // per second and Damping 8.
    const Vector3 goal = anchor_ + t.rotation() * (CameraOffset * LengthMult);
    if (blending_)
        t.SetPosition(engine::Vec3::Lerp(t.position(), goal, Time::unscaledDeltaTime * Damping));
    else
        t.SetPosition(goal);
    const Vector3 look = ObjectLookAt ? ObjectLookAt->transform().position() : LookAtPosition;
    // A point at the camera's own position gives no direction to look in, so the rotation is kept.
    if (glm::length(look - t.position()) > 1e-3f) t.LookAt(look);
}

}  // namespace kits
