#pragma once
// How game code reads input, the way a usual engine offers it: named axes ("Mouse X",
// "Mouse Y", "Horizontal", "Vertical", "Mouse ScrollWheel"), named buttons ("Fire1", "Fire2",
// "Jump", "Submit", "Cancel"), keys, mouse buttons, the pointer and touches. Everything reads
// as idle when the input system is not installed.
//
// The window layer feeds device events with Feed; tests and the autoplay driver inject named
// axes, buttons, keys and pointer actions. Both take effect at the start of the next frame and
// combine: a button is held while any source holds it.
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/input/InputEvents.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class Input {
  public:
    // ---- named axes and buttons ----
    // Keys ease toward their value (sensitivity, gravity); GetAxisRaw gives -1, 0 or 1 for keys.
    // The mouse gives its motion of this frame (0.1 per pixel). Unknown names log once, read 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);  // the first frame it is held
    static bool GetButtonUp(std::string_view name);    // the frame it is let go
    static bool IsAxisDefined(std::string_view name);
    static bool IsButtonDefined(std::string_view name);

    // ---- keys (mouse buttons are Mouse0.., gamepad buttons JoystickButton0..) ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("R", "LeftShift", "left shift"); an unknown name logs and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // ---- mouse: 0 left, 1 right, 2 middle ----
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();     // screen pixels, origin bottom left, z = 0
    static Vector2 mouseScrollDelta();  // this frame's wheel steps, y > 0 scrolling up

    // ---- touches, in the order they began ----
    static int touchCount();
    static Touch GetTouch(int index);  // out of range: logs and gives a resting touch

    // ---- devices ----
    static void Feed(const InputEvent& event);

    // ---- injection (tests, autoplay): applied from the next frame on ----
    // An axis value held until cleared.
    static void InjectAxis(std::string_view name, float value);
    static void ClearAxis(std::string_view name);
    // A named button ("Fire1") or a key by name ("R", "LeftShift", "Space"). False (and a
    // warning) when the name is neither.
    static bool InjectButton(std::string_view nameOrKey, bool down);
    static void InjectKey(KeyCode key, bool down);
    // The pointer is the mouse's left button at a screen point (origin bottom left); its moves
    // read as mouse motion ("Mouse X"/"Mouse Y") as a real mouse's would.
    static void InjectPointerDown(Vector2 screenPoint);
    static void InjectPointerMove(Vector2 screenPoint);
    static void InjectPointerUp(Vector2 screenPoint);
    // A finger at a screen point; each injected finger number is its own touch.
    static void InjectTouch(int finger, TouchAction action, Vector2 screenPoint);
    // Lets go of every injected axis, button and key.
    static void ClearInjected();
};

}  // namespace engine
