#pragma once
// What the renderer needs to draw the touch controls, as plain data (drawing is not the rig's).
#include <string>

#include "engine/core/Math.hpp"
#include "kits/touch/TouchRect.hpp"

namespace kits {

class TouchControl;

struct TouchWidget {
    enum class Kind { Joystick, LookPad, Button };
    Kind kind = Kind::Button;
    ScreenRect rect;  // the control's area, pixels from the bottom left
    bool pressed = false;
    bool visible = true;
    std::string label;  // buttons: the label, else the emulated name
    std::string icon;   // buttons: a picture's content path, or empty
    // Joystick: the stick's base (where the thumb landed, for a floating stick), how far the
    // knob is from it and how far it can go, all in pixels.
    engine::Vector2 stickCenter{0.f};
    engine::Vector2 stickOffset{0.f};
    float stickRadius = 0.f;
    const TouchControl* control = nullptr;
};

}  // namespace kits
