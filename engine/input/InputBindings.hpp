#pragma once
// The table that turns devices into named axes and buttons, as a usual engine's input manager
// sets it up by default. Several bindings may share a name; the one with the largest magnitude
// wins each frame.
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputEvents.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

enum class AxisSource {
    Keys,     // a negative and a positive key, eased by sensitivity and gravity
    MouseX,   // mouse motion of the frame in pixels, right positive
    MouseY,   // up positive
    Wheel,    // wheel steps of the frame, up positive
    Gamepad,  // a gamepad axis
};

struct AxisBinding {
    std::string name;
    AxisSource source = AxisSource::Keys;
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    // Keys: units per second toward a held key. Mouse and wheel: units per pixel or step.
    // Gamepad: scale of the stick's value.
    float sensitivity = 1.f;
    float gravity = 0.f;  // Keys: units per second back to rest
    float dead = 0.f;     // Gamepad: values this close to rest read 0
    bool snap = false;    // Keys: pressing the opposite key jumps through 0
    bool invert = false;
    // Gamepad: value × sensitivity × frame time, so a stick turns the view at a steady speed
    // like a mouse that keeps moving.
    bool perSecond = false;
};

struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;  // keyboard, mouse (Mouse0..) and gamepad (JoystickButton0..)
    std::vector<GamepadAxis> triggers;  // held while the trigger is past triggerThreshold
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    // Gamepad buttons that stand in for keyboard keys the game reads (reload, switch rifle...).
    std::vector<std::pair<GamepadButton, KeyCode>> gamepadKeys;
    float triggerThreshold = 0.5f;
    // The oldest finger that no on-screen control holds moves the pointer axes ("Mouse X",
    // "Mouse Y") as the mouse does, so dragging a dial or turning a model works on a phone.
    // It does not press a mouse button.
    bool touchMovesPointerAxes = true;

    // Mouse motion to "Mouse X"/"Mouse Y" (0.1 per pixel), WASD and the arrows to
    // "Horizontal"/"Vertical", the wheel to "Mouse ScrollWheel", left/right mouse to
    // "Fire1"/"Fire2", Space to "Jump", Return to "Submit", Escape to "Cancel"; the gamepad's
    // left stick moves, right stick looks, right/left trigger fire and scope, A jumps.
    static InputBindings Defaults();
};

}  // namespace engine
