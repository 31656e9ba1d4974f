#include "engine/input/InputBindings.hpp"

namespace engine {

namespace {

AxisBinding KeyAxis(const char* name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
    AxisBinding a;
    a.name = name;
    a.source = AxisSource::Keys;
    a.negative = neg;
    a.positive = pos;
    a.altNegative = altNeg;
    a.altPositive = altPos;
    a.sensitivity = 3.f;
    a.gravity = 3.f;
    a.snap = true;
    return a;
}

AxisBinding PadAxis(const char* name, GamepadAxis axis, bool invert, bool perSecond, float scale) {
    AxisBinding a;
    a.name = name;
    a.source = AxisSource::Gamepad;
    a.gamepadAxis = axis;
    a.invert = invert;
    a.perSecond = perSecond;
    a.sensitivity = scale;
    a.dead = 0.19f;
    return a;
}

AxisBinding PointerAxis(const char* name, AxisSource source) {
    AxisBinding a;
    a.name = name;
    a.source = source;
    a.sensitivity = 0.1f;
    return a;
}

}  // namespace

InputBindings InputBindings::Defaults() {
    InputBindings b;
    using K = KeyCode;
    b.axes = {
        KeyAxis("Horizontal", K::A, K::D, K::LeftArrow, K::RightArrow),
        KeyAxis("Vertical", K::S, K::W, K::DownArrow, K::UpArrow),
        // Sticks report down as positive; "Vertical" and "Mouse Y" are up positive.
        PadAxis("Horizontal", GamepadAxis::LeftX, false, false, 1.f),
        PadAxis("Vertical", GamepadAxis::LeftY, true, false, 1.f),
        PointerAxis("Mouse X", AxisSource::MouseX),
        PointerAxis("Mouse Y", AxisSource::MouseY),
        // Full deflection turns like a mouse moving 100 pixels a second.
        PadAxis("Mouse X", GamepadAxis::RightX, false, true, 10.f),
        PadAxis("Mouse Y", GamepadAxis::RightY, true, true, 10.f),
        PointerAxis("Mouse ScrollWheel", AxisSource::Wheel),
    };
    b.buttons = {
        {"Fire1", {K::Mouse0, K::LeftControl}, {GamepadAxis::TriggerRight}},
        {"Fire2", {K::Mouse1, K::LeftAlt}, {GamepadAxis::TriggerLeft}},
        {"Fire3", {K::Mouse2, K::LeftCommand}, {}},
        {"Jump", {K::Space, GamepadKey(GamepadButton::A)}, {}},
        {"Submit", {K::Return, K::KeypadEnter, GamepadKey(GamepadButton::A)}, {}},
        {"Cancel", {K::Escape, GamepadKey(GamepadButton::B)}, {}},
    };
    // Sprint and hold breath on the left shoulder, reload and switch rifle on X and Y, the
    // scope's offset on the pad's cross, pause on Start.
    b.gamepadKeys = {
        {GamepadButton::LeftShoulder, K::LeftShift},
        {GamepadButton::LeftStick, K::LeftShift},
        {GamepadButton::X, K::R},
        {GamepadButton::Y, K::Q},
        {GamepadButton::DpadDown, K::Z},
        {GamepadButton::DpadUp, K::X},
        {GamepadButton::DpadLeft, K::C},
        {GamepadButton::DpadRight, K::V},
        {GamepadButton::Start, K::Escape},
    };
    return b;
}

}  // namespace engine
