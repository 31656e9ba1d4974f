#pragma once
// The input layer of the first-person rig: reads the named axes, buttons and keys that the
// touch-control rig (or the desktop mapping) produces and drives the look controller, the
// character motor and the rifle handler.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class FPSController;
class GunHanddle;

class FPSInputController : public engine::Behaviour {
  public:
    engine::Ref<GunHanddle> gunHanddle;
    engine::Ref<FPSController> FPSmotor;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<FPSInputController>& t);

  private:
    // A press of "Fire1" that began on a HUD button (pause, scope...) is that button's, not a
    // shot; it stays ignored until it is let go.
    bool fireOnUi_ = false;
};
