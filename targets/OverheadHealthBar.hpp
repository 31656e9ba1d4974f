#pragma once
// Keeps an animal's health bar over it on the screen: the bar's frame (the parent of the
// animal's Change_Health_Bar image) is moved each frame to where the point `height` above the
// animal falls in the view of the camera in use, and hidden while that point is behind the
// camera. The bar is fed by Change_Health_Bar whenever the animal brain's health changes, so it
// shows from the first wound and goes with the animal's death.
#include "engine/core/Component.hpp"

class OverheadHealthBar : public engine::Behaviour {
  public:
    float height = 2.2f;       // above the animal's origin, in its own units
    float shownHealth = -1.f;  // the health the bar was last fed (run time)

    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<OverheadHealthBar>& t);
};
