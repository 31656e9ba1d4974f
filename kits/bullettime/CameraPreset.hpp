#pragma once
// A camera preset: how the action camera reacts to what a bullet reports. The flight service
// calls Shoot when a bullet is created, FirstDetected / TargetDetected for targets ahead and
// TargetHited at an impact; game presets override them and call the base reaction.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

namespace kits {

class ActionBullet;
class ActionCamera;
class HitReceiver;

class CameraPreset : public engine::Behaviour {
  public:
    // Looks up the scene's action camera and remembers the scene object that set the preset
    // up (the shot detector): without it the base reaction does nothing.
    virtual void Initialize(engine::GameObject* detector);

    virtual void Shoot(engine::GameObject& bullet);
    virtual void FirstDetected(ActionBullet& bullet, HitReceiver& target, engine::Vector3 point);
    virtual void TargetDetected(ActionBullet& bullet, HitReceiver& target, engine::Vector3 point);
    virtual void TargetHited(ActionBullet& bullet, HitReceiver& target, engine::Vector3 point);

    ActionCamera* actionCamera() const;
    bool initialized() const;

    static void Reflect(engine::TypeBuilder<CameraPreset>& t);

  protected:
    // The reactions every preset shares.
    void BaseDetected(HitReceiver& target);
    void BaseHited(engine::Vector3 point);

    engine::Ref<ActionCamera> actionCamera_;
    engine::Ref<engine::GameObject> detector_;
};

}  // namespace kits
