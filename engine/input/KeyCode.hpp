#pragma once
// Keys of the keyboard, the mouse buttons and the gamepad buttons as one set of codes, the way
// game scripts name them ("R", "LeftShift", "Space", "Mouse0", "JoystickButton0").
#include <optional>
#include <string_view>

namespace engine {

// One list keeps the enum and its names in step. (The parameter must not be a key's name.)
// clang-format off
#define LONGSHOT_KEYCODES(KEY)                                                                  \
    KEY(None)                                                                                   \
    KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)  \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z)  \
    KEY(Alpha0) KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6)         \
    KEY(Alpha7) KEY(Alpha8) KEY(Alpha9)                                                         \
    KEY(Space) KEY(Return) KEY(Escape) KEY(Backspace) KEY(Tab) KEY(Delete) KEY(Insert)          \
    KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown)                                                \
    KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow)                                  \
    KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt)              \
    KEY(RightAlt) KEY(LeftCommand) KEY(RightCommand) KEY(CapsLock) KEY(Pause) KEY(Print)        \
    KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11)   \
    KEY(F12)                                                                                    \
    KEY(Minus) KEY(Equals) KEY(LeftBracket) KEY(RightBracket) KEY(Backslash) KEY(Semicolon)     \
    KEY(Quote) KEY(BackQuote) KEY(Comma) KEY(Period) KEY(Slash)                                 \
    KEY(Keypad0) KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6)  \
    KEY(Keypad7) KEY(Keypad8) KEY(Keypad9) KEY(KeypadPeriod) KEY(KeypadDivide)                  \
    KEY(KeypadMultiply) KEY(KeypadMinus) KEY(KeypadPlus) KEY(KeypadEnter)                       \
    KEY(Mouse0) KEY(Mouse1) KEY(Mouse2) KEY(Mouse3) KEY(Mouse4) KEY(Mouse5) KEY(Mouse6)         \
    KEY(JoystickButton0) KEY(JoystickButton1) KEY(JoystickButton2) KEY(JoystickButton3)         \
    KEY(JoystickButton4) KEY(JoystickButton5) KEY(JoystickButton6) KEY(JoystickButton7)         \
    KEY(JoystickButton8) KEY(JoystickButton9) KEY(JoystickButton10) KEY(JoystickButton11)       \
    KEY(JoystickButton12) KEY(JoystickButton13) KEY(JoystickButton14)
// clang-format on

enum class KeyCode : unsigned short {
#define LONGSHOT_KEYCODE_ENUM(n) n,
    LONGSHOT_KEYCODES(LONGSHOT_KEYCODE_ENUM)
#undef LONGSHOT_KEYCODE_ENUM
        Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtonCount = 7;

// Mouse button i (0 left, 1 right, 2 middle) as a key.
constexpr KeyCode MouseKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// The enum's own name ("LeftShift", "Alpha1", "Mouse0").
std::string_view KeyCodeName(KeyCode key);

// Looks a key up by name: the enum name, case and spaces ignored ("R", "r", "LeftShift",
// "left shift", "Space"), digits ("1" = Alpha1) and a few usual aliases ("Enter", "Esc",
// "Shift", "Ctrl", "Alt", "Up", "Down", "Left", "Right").
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
