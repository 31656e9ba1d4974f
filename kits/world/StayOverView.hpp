#pragma once
// Keeps its object `height` above the main camera wherever the camera goes, turning with
// nothing: weather that falls around the player without filling the whole map with particles.
#include "engine/core/Component.hpp"

namespace kits {

class StayOverView : public engine::Behaviour {
  public:
    float height = 20.f;

    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }
    static void Reflect(engine::TypeBuilder<StayOverView>& t);

  private:
    void Follow();
};

}  // namespace kits
