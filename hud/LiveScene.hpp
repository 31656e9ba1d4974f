#pragma once
// Swaps a camera for a set of objects: enabled, it shows the objects and hides the camera;
// disabled, it hides them and shows the camera again.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class LiveScene : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> live;
    engine::Ref<engine::GameObject> Camera1;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<LiveScene>& t);
};
