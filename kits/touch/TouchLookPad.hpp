#pragma once
// The look pad: a finger dragged anywhere on its area (the right part of the screen) turns the
// view like a mouse, writing its motion of the frame to "Mouse X" and "Mouse Y".
#include <string>

#include "kits/touch/TouchControl.hpp"

namespace kits {

class TouchLookPad : public TouchControl {
  public:
    std::string xAxis = "Mouse X";
    std::string yAxis = "Mouse Y";
    // Axis units for a drag across the screen's short side (a mouse gives 0.1 per pixel).
    float sensitivity = 10.f;
    bool invertY = false;

    TouchLookPad() {
        rect.anchorMin = {0.5f, 0.f};
        rect.anchorMax = {1.f, 1.f};
        rect.size = {0.f, 0.f};
    }

    int hitPriority() const override { return 0; }
    TouchWidget View() const override;
    static void Reflect(engine::TypeBuilder<TouchLookPad>& t);

  protected:
    void PointerMove(engine::Vector2 point, engine::Vector2 delta) override;
    void WriteInput(engine::InputLayer& layer) override;

  private:
    engine::Vector2 motion_{0.f};  // pixels moved since the last write
};

}  // namespace kits
