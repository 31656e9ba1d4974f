#pragma once
// The rifle inspection camera of the shop: the rifle spins slowly and turns with drags; the
// part buttons fly the camera to the butt, body, magazine, scope or muzzle, Back returns.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class CameraLookSc : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> gun;
    bool rotate = true;
    float speed = 1.f;
    int horizontalValue = 0;
    engine::Ref<engine::Transform> targetPos, targetLook;
    engine::Ref<engine::Transform> backBut, backbuLook, body, bodyLook, mag, magLook, scope,
        scopeLook, muzzle, muzzleLook;

    void ButtFun() { Focus(backBut, backbuLook); }
    void bodyFun() { Focus(body, bodyLook); }
    void MagFun() { Focus(mag, magLook); }
    void scopeFun() { Focus(scope, scopeLook); }
    void MuzzleFun() { Focus(muzzle, muzzleLook); }
    void Back();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<CameraLookSc>& t);

  private:
    void Focus(const engine::Ref<engine::Transform>& at,
               const engine::Ref<engine::Transform>& look);
};
