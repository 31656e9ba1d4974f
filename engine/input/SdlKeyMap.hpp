#pragma once
// SDL2 numbers (scancodes, mouse buttons, controller axes and buttons) to the input module's
// codes, for the window layer. Plain ints with SDL_scancode.h's values, so including this
// needs no SDL header. In the window's event callback, for example:
//
//   SDL_KEYDOWN/UP          Feed(KeyEvent{sdl::ScancodeToKeyCode(k.keysym.scancode), down,
//                                         k.repeat != 0})
//   SDL_MOUSEMOTION         Feed(MouseMoveEvent{x, y, xrel, yrel})
//   SDL_MOUSEBUTTONDOWN/UP  Feed(MouseButtonEvent{sdl::MouseButtonIndex(b.button), down, x, y})
//   SDL_MOUSEWHEEL          Feed(WheelEvent{x, y})  (flipped when direction is FLIPPED)
//   SDL_FINGERDOWN/MOTION/UP  Feed(TouchEvent{fingerId, action, x * width, y * height})
//   SDL_CONTROLLERAXISMOTION  Feed(GamepadAxisEvent{sdl::ControllerAxis(a.axis),
//                                                   sdl::ControllerAxisValue(a.value)})
//   SDL_CONTROLLERBUTTONDOWN/UP, SDL_CONTROLLERDEVICEREMOVED, SDL_WINDOWEVENT_FOCUS_LOST
//
// Skip mouse events whose `which` is SDL_TOUCH_MOUSEID: that is SDL's mouse made from a finger,
// and it would press Mouse0 ("Fire1") under every thumb on the stick. Touches come as touches.
// Positions are in the same pixels as Screen::width/height (scale window points to drawable
// pixels on high-density displays).
#include "engine/input/InputEvents.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine::sdl {

constexpr KeyCode ScancodeToKeyCode(int scancode) {
    // Letters and digits are contiguous runs in SDL's table.
    if (scancode >= 4 && scancode <= 29)  // SDL_SCANCODE_A .. SDL_SCANCODE_Z
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + scancode - 4);
    if (scancode >= 30 && scancode <= 38)  // SDL_SCANCODE_1 .. SDL_SCANCODE_9
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + scancode - 30);
    if (scancode >= 58 && scancode <= 69)  // SDL_SCANCODE_F1 .. SDL_SCANCODE_F12
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + scancode - 58);
    if (scancode >= 89 && scancode <= 97)  // SDL_SCANCODE_KP_1 .. SDL_SCANCODE_KP_9
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + scancode - 89);
    // clang-format off
    switch (scancode) {
        case 39: return KeyCode::Alpha0;
        case 40: return KeyCode::Return;
        case 41: return KeyCode::Escape;
        case 42: return KeyCode::Backspace;
        case 43: return KeyCode::Tab;
        case 44: return KeyCode::Space;
        case 45: return KeyCode::Minus;
        case 46: return KeyCode::Equals;
        case 47: return KeyCode::LeftBracket;
        case 48: return KeyCode::RightBracket;
        case 49: return KeyCode::Backslash;
        case 51: return KeyCode::Semicolon;
        case 52: return KeyCode::Quote;
        case 53: return KeyCode::BackQuote;
        case 54: return KeyCode::Comma;
        case 55: return KeyCode::Period;
        case 56: return KeyCode::Slash;
        case 57: return KeyCode::CapsLock;
        case 70: return KeyCode::Print;
        case 72: return KeyCode::Pause;
        case 73: return KeyCode::Insert;
        case 74: return KeyCode::Home;
        case 75: return KeyCode::PageUp;
        case 76: return KeyCode::Delete;
        case 77: return KeyCode::End;
        case 78: return KeyCode::PageDown;
        case 79: return KeyCode::RightArrow;
        case 80: return KeyCode::LeftArrow;
        case 81: return KeyCode::DownArrow;
        case 82: return KeyCode::UpArrow;
        case 84: return KeyCode::KeypadDivide;
        case 85: return KeyCode::KeypadMultiply;
        case 86: return KeyCode::KeypadMinus;
        case 87: return KeyCode::KeypadPlus;
        case 88: return KeyCode::KeypadEnter;
        case 98: return KeyCode::Keypad0;
        case 99: return KeyCode::KeypadPeriod;
        case 224: return KeyCode::LeftControl;
        case 225: return KeyCode::LeftShift;
        case 226: return KeyCode::LeftAlt;
        case 227: return KeyCode::LeftCommand;
        case 228: return KeyCode::RightControl;
        case 229: return KeyCode::RightShift;
        case 230: return KeyCode::RightAlt;
        case 231: return KeyCode::RightCommand;
        default: return KeyCode::None;
    }
    // clang-format on
}

// SDL_BUTTON_LEFT (1), MIDDLE (2), RIGHT (3), X1 (4), X2 (5) to 0 left, 1 right, 2 middle, 3, 4;
// -1 for anything else.
constexpr int MouseButtonIndex(int sdlButton) {
    // clang-format off
    switch (sdlButton) {
        case 1: return 0;
        case 2: return 2;
        case 3: return 1;
        case 4: return 3;
        case 5: return 4;
        default: return -1;
    }
    // clang-format on
}

// SDL_GameControllerAxis / SDL_GameControllerButton share the module's numbering; out of
// range values give Count.
constexpr GamepadAxis ControllerAxis(int sdlAxis) {
    return sdlAxis >= 0 && sdlAxis < kGamepadAxisCount ? static_cast<GamepadAxis>(sdlAxis)
                                                       : GamepadAxis::Count;
}
constexpr GamepadButton ControllerButton(int sdlButton) {
    return sdlButton >= 0 && sdlButton < kGamepadButtonCount ? static_cast<GamepadButton>(sdlButton)
                                                             : GamepadButton::Count;
}

// SDL's axis range -32768..32767 to -1..1.
constexpr float ControllerAxisValue(int raw) {
    const float v = static_cast<float>(raw) / 32767.f;
    return v < -1.f ? -1.f : v;
}

}  // namespace engine::sdl
