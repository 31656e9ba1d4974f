#pragma once
// Draws the touch-control rig on the HUD canvas from the rig's own geometry, so what the player
// sees is exactly where a thumb takes effect: the move stick (its ring where it waits or where
// the thumb landed, and the knob), the inner edge of the look area, and every button as a
// translucent disc with its icon, brighter while held. Draws nothing while no rig is enabled
// (the bullet camera hides it) and takes no pointer itself.
#include "engine/ui/Graphic.hpp"

class TouchRigView final : public engine::ui::Graphic {
  public:
    engine::Color buttonColor{0.02f, 0.03f, 0.02f, 0.32f};
    engine::Color pressedColor{1.f, 1.f, 1.f, 0.35f};
    engine::Color iconColor{1.f, 1.f, 1.f, 0.78f};
    engine::Color stickColor{1.f, 1.f, 1.f, 0.45f};
    float iconScale = 0.6f;  // the icon's share of its button

    TouchRigView() { raycastTarget = false; }

    void AppendDraw(engine::ui::UiDrawList& list, const engine::ui::UiVisit& at) const override;
    bool Raycast(engine::Vector2, const engine::ui::UiVisit&) const override { return false; }
    static void Reflect(engine::TypeBuilder<TouchRigView>& t);
};
