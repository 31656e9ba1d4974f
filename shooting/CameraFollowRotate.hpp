#pragma once
// A camera that keeps an offset from its target after every frame and looks at it (or takes
// its rotation).
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

class CameraFollowRotate : public engine::Behaviour {
  public:
    enum class Space { World, Self };
    engine::Ref<engine::Transform> target;
    engine::Vector3 offsetPosition{0.f};
    Space offsetPositionSpace = Space::Self;
    bool lookAt = true;

    void Refresh();
    void LateUpdate() override { Refresh(); }
    static void Reflect(engine::TypeBuilder<CameraFollowRotate>& t);
};
