#pragma once
// The bullet camera's smooth follower: after every frame it swings round behind its target and
// settles above it, easing yaw and height, then looks at it. Without a target it takes the
// scene object named "Behind".
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

class SmoothFollow : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    float distance = 10.f;
    float height = 5.f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;

    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<SmoothFollow>& t);

  private:
    bool searching_ = false;
};
