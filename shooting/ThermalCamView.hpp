#pragma once
// Keeps the infrared overlay camera at the first-person camera's zoom.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"

class ThermalCamView : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> NormalCam;

    void Update() override;
    static void Reflect(engine::TypeBuilder<ThermalCamView>& t);
};
