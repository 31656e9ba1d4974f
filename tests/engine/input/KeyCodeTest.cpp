// Key names for scripts and the window layer's table from SDL scancodes.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "engine/input/KeyCode.hpp"
#include "engine/input/SdlKeyMap.hpp"

namespace {

using engine::KeyCode;

// Name lookup ignores case and spaces, so "left shift" and "LeftShift" are the same key, and it
// accepts short forms beside the full names: "1" for Alpha1, "Esc" for Escape, "Enter" for Return.
TEST(KeyCodeNames, ScriptsNameKeysTheUsualWays) {
    const struct {
        const char* name;
        KeyCode key;
    } cases[] = {
        {"R", KeyCode::R},
        {"r", KeyCode::R},
        {"LeftShift", KeyCode::LeftShift},
        {"left shift", KeyCode::LeftShift},
        {"Space", KeyCode::Space},
        {"1", KeyCode::Alpha1},
        {"Alpha0", KeyCode::Alpha0},
        {"Enter", KeyCode::Return},
        {"Esc", KeyCode::Escape},
        {"up", KeyCode::UpArrow},
        {"Mouse0", KeyCode::Mouse0},
        {"JoystickButton14", KeyCode::JoystickButton14},
        {"F12", KeyCode::F12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto k = engine::KeyCodeFromName(c.name);
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(*k, c.key);
    }
    EXPECT_FALSE(engine::KeyCodeFromName("").has_value());
    EXPECT_FALSE(engine::KeyCodeFromName("Hyper").has_value());
    // None is a KeyCode, yet its name is refused like an unknown one, so a successful lookup
    // stands for a real key.
    EXPECT_FALSE(engine::KeyCodeFromName("None").has_value());
}

// Walks the values by number, so a key added without a usable name fails here, and so do two keys
// sharing one name, since the lookup can return just one of them.
TEST(KeyCodeNames, EveryKeyRoundTripsThroughItsName) {
    // Starts at 1 to leave out value 0; the values up to kKeyCodeCount must have no gaps, as each
    // is cast and looked up.
    for (int i = 1; i < engine::kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        auto back = engine::KeyCodeFromName(engine::KeyCodeName(key));
        ASSERT_TRUE(back.has_value()) << engine::KeyCodeName(key);
        EXPECT_EQ(*back, key);
    }
}

// The expected pairs use SDL's own constants, so a wrong number in the engine's table shows up
// here. A scancode without a key gives None.
TEST(SdlKeyMap, MatchesSdlsOwnNumbers) {
    const struct {
        int scancode;
        KeyCode key;
    } cases[] = {
        {SDL_SCANCODE_A, KeyCode::A},
        {SDL_SCANCODE_Z, KeyCode::Z},
        {SDL_SCANCODE_R, KeyCode::R},
        {SDL_SCANCODE_1, KeyCode::Alpha1},
        {SDL_SCANCODE_9, KeyCode::Alpha9},
        {SDL_SCANCODE_0, KeyCode::Alpha0},
        {SDL_SCANCODE_SPACE, KeyCode::Space},
        {SDL_SCANCODE_RETURN, KeyCode::Return},
        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
        {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
        {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
        {SDL_SCANCODE_UP, KeyCode::UpArrow},
        {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
        {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
        {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
        {SDL_SCANCODE_F1, KeyCode::F1},
        {SDL_SCANCODE_F12, KeyCode::F12},
        {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
        {SDL_SCANCODE_KP_9, KeyCode::Keypad9},
        {SDL_SCANCODE_KP_ENTER, KeyCode::KeypadEnter},
        {SDL_SCANCODE_TAB, KeyCode::Tab},
        {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
        {SDL_SCANCODE_DELETE, KeyCode::Delete},
        {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
        {SDL_SCANCODE_UNKNOWN, KeyCode::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scancode);
        EXPECT_EQ(engine::sdl::ScancodeToKeyCode(c.scancode), c.key);
    }
    // SDL counts left, middle, right as 1, 2, 3, while the engine counts left, right, middle as 0,
    // 1, 2. Subtracting one would therefore swap right and middle.
    EXPECT_EQ(engine::sdl::MouseButtonIndex(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(engine::sdl::MouseButtonIndex(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(engine::sdl::MouseButtonIndex(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(engine::sdl::ControllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
              engine::GamepadAxis::TriggerRight);
    EXPECT_EQ(engine::sdl::ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              engine::GamepadButton::DpadRight);
    // A controller button the engine has no counterpart for comes back as Count, which is not a
    // button and must not be used as one.
    EXPECT_EQ(engine::sdl::ControllerButton(SDL_CONTROLLER_BUTTON_MISC1),
              engine::GamepadButton::Count);
    // SDL axes run from -32768 to 32767, so the two ends need care: dividing by 32767 alone would
    // give about -1.00003 here, outside the tolerance.
    EXPECT_FLOAT_EQ(engine::sdl::ControllerAxisValue(-32768), -1.f);
}

}  // namespace
