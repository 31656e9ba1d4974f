#pragma once
// The action camera of the bullet-time kit: while an action shot runs it takes over the view
// (its own camera is on), rides along with the object it follows and looks at it or at a point;
// when the shot's real-time duration is over it gives the view back. It can also ease the global
// time scale for a while (switch `TimeEasing` off in scenes whose own controller owns time).
// Bullets take their camera preset from its list when they are created.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

namespace kits {

class CameraPreset;

class ActionCamera : public engine::Behaviour {
  public:
    // Preset list: a bullet reports to Presets[PresetIndex], or to a random entry when
    // RandomPreset is set or the index is outside the list.
    std::vector<engine::Ref<CameraPreset>> Presets;
    bool RandomPreset = false;
    int PresetIndex = 0;
    float Distance = 4.f;  // how far back from a point SetPositionDistance places the camera
    float Damping = 8.f;   // blending speed, per real second
    bool TimeEasing = true;

    // Settable state.
    bool InAction = false;
    engine::Ref<engine::GameObject> ObjectLookAt;
    bool FollowOn = false;
    float LengthMult = 1.f;
    engine::Vector3 CameraOffset{0.f};
    engine::Vector3 LookAtPosition{0.f};
    bool Detected = false;
    bool HitTarget = false;

    // The scene's action camera, or null.
    static ActionCamera* Current() { return current_.get(); }

    // Takes the view for `duration` real seconds (again from now if already in action).
    void ActionShot(float duration);
    // Eases the time scale toward `scale` for `duration` real seconds, then back toward 1.
    void SlowMotion(float scale, float duration);
    // The same, with the scale set at once.
    void SlowMotionImmediate(float scale, float duration);
    // Places the camera at a point, at once unless blend.
    void SetPosition(engine::Vector3 point, bool blend);
    // Places the camera `Distance` × `LengthMult` back from a point, along its view.
    void SetPositionDistance(engine::Vector3 point, bool blend);
    // The preset a new bullet reports to; null when the list is empty.
    CameraPreset* PickPreset() const;
    bool slowing() const { return slowing_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<ActionCamera>& t);

  private:
    void EndAction();
    void ShowCamera(bool on);
    void ApplyScale(float scale);

    static inline engine::Ref<ActionCamera> current_;
    double actionEnd_ = 0.0;
    bool slowing_ = false;
    float slowScale_ = 1.f;
    double slowEnd_ = 0.0;
    engine::Vector3 anchor_{0.f};
    engine::Vector3 followLast_{0.f};
    bool blending_ = false;
};

}  // namespace kits
