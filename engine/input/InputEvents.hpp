#pragma once
// What a window layer hands to the input module, one plain struct per kind of event, so this
// module needs no windowing library. Positions are window pixels with the origin at the top
// left, as windows report them; Input turns them into screen points (origin bottom left).
#include <cstdint>
#include <variant>

#include "engine/input/KeyCode.hpp"

namespace engine {

// Gamepad controls, numbered as SDL's game controller API numbers them.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

constexpr KeyCode GamepadKey(GamepadButton b) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + static_cast<int>(b));
}

struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
    bool repeat = false;  // auto-repeat of a held key: ignored
};

// The pointer moved to (x, y); dx, dy is the relative motion (which keeps coming when the
// window holds the mouse in relative mode and the position stands still).
struct MouseMoveEvent {
    float x = 0, y = 0;
    float dx = 0, dy = 0;
};

// button: 0 left, 1 right, 2 middle, 3 and 4 the side buttons (SDL numbers them from 1).
struct MouseButtonEvent {
    int button = 0;
    bool down = true;
    float x = 0, y = 0;
};

// Wheel steps: y > 0 away from the user (scroll up), x > 0 to the right.
struct WheelEvent {
    float x = 0, y = 0;
};

enum class TouchAction { Down, Move, Up, Cancel };

// fingerId is whatever the device uses to tell fingers apart (SDL's finger id); Input gives
// each finger the lowest free small number while it touches.
struct TouchEvent {
    int64_t fingerId = 0;
    TouchAction action = TouchAction::Down;
    float x = 0, y = 0;  // window pixels, origin top left
};

// Stick axes -1..1 (y > 0 is down, as the device reports it), triggers 0..1.
struct GamepadAxisEvent {
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0;
};

struct GamepadButtonEvent {
    GamepadButton button = GamepadButton::A;
    bool down = true;
};

// A gamepad was removed (connected = false): its state returns to rest.
struct GamepadConnectionEvent {
    bool connected = false;
};

// The window lost the keyboard focus: held keys and buttons are let go, so none sticks.
struct FocusEvent {
    bool focused = false;
};

using InputEvent =
    std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, WheelEvent, TouchEvent,
                 GamepadAxisEvent, GamepadButtonEvent, GamepadConnectionEvent, FocusEvent>;

}  // namespace engine
