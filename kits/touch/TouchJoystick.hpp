#pragma once
// The move stick: a thumb that goes down in its area becomes the stick's base (a floating
// stick) or pushes the knob from the area's centre; the knob's offset over the stick's reach
// drives "Horizontal" and "Vertical" within -1..1, and letting go returns them to 0.
#include <string>

#include "kits/touch/TouchControl.hpp"

namespace kits {

class TouchJoystick : public TouchControl {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 0.1f;   // the knob's reach, short-side units
    bool floating = true;  // the base goes where the thumb lands
    float deadZone = 0.f;  // values shorter than this read 0

    // The stick's value now: length at most 1.
    engine::Vector2 value() const { return value_; }

    int hitPriority() const override { return 1; }
    TouchWidget View() const override;
    static void Reflect(engine::TypeBuilder<TouchJoystick>& t);

  protected:
    void PointerDown(engine::Vector2 point) override;
    void PointerMove(engine::Vector2 point, engine::Vector2 delta) override;
    void PointerUp() override;
    void WriteInput(engine::InputLayer& layer) override;

  private:
    float reach() const;
    void Follow(engine::Vector2 point);

    engine::Vector2 center_{0.f};
    engine::Vector2 knob_{0.f};
    engine::Vector2 value_{0.f};
};

}  // namespace kits
