/*
 * Static front door to the input system: queries forward to the current InputSystem, and Feed and
 * the Inject calls wrap their arguments in events and queue them there. Without a system, queries
 * give idle values, device events are dropped and injections warn once. Because writes are only
 * queued, a query made right after an injection still sees the old state until the system starts
 * its next frame. Pointer and touch injections travel as ordinary device events, while axes,
 * buttons and keys use their own event types.
 */
#include "engine/input/Input.hpp"

#include <optional>
#include <set>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {

namespace {

InputSystem* System() {
    return InputSystem::current();
}

// Injections need the system; without it they would vanish without a trace.
InputSystem* SystemForInjection() {
    InputSystem* s = InputSystem::current();
    // Static, so the warning appears once per run even if a system is installed and removed later.
    static bool warned = false;
    if (!s && !warned) {
        warned = true;
        LogWarning("Input: injected input is ignored, the input system is not installed");
    }
    return s;
}

// Scripts read keys by name every frame: an unknown name is reported once.
std::optional<KeyCode> NamedKey(std::string_view name) {
    auto k = KeyCodeFromName(name);
    // std::less<> lets count() take the string_view directly; a string is built only when a name
    // is first reported.
    static std::set<std::string, std::less<>> reported;
    if (!k && !reported.count(name)) {
        reported.emplace(name);
        LogError("Input: unknown key '{}'", name);
    }
    return k;
}

// Injected fingers are told apart from the device's own by a high bit.
constexpr int64_t kInjectedFinger = int64_t(1) << 48;

// Undoes in advance the flip that DeviceState::Apply makes: at height 1080, screen y 100 is sent
// as 980 and comes back as 100.
float WindowY(Vector2 screenPoint) {
    return static_cast<float>(Screen::height) - screenPoint.y;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    return System() ? System()->Axis(name, false) : 0.f;
}
float Input::GetAxisRaw(std::string_view name) {
    return System() ? System()->Axis(name, true) : 0.f;
}
bool Input::GetButton(std::string_view name) {
    return System() && System()->Button(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return System() && System()->ButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return System() && System()->ButtonUp(name);
}
bool Input::IsAxisDefined(std::string_view name) {
    return System() && System()->HasAxis(name);
}
bool Input::IsButtonDefined(std::string_view name) {
    return System() && System()->HasButton(name);
}

bool Input::GetKey(KeyCode key) {
    return System() && System()->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return System() && System()->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return System() && System()->KeyUp(key);
}
bool Input::GetKey(std::string_view name) {
    auto k = NamedKey(name);
    return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
    auto k = NamedKey(name);
    return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
    auto k = NamedKey(name);
    return k && GetKeyUp(*k);
}
bool Input::anyKey() {
    return System() && System()->AnyKey();
}
bool Input::anyKeyDown() {
    return System() && System()->AnyKeyDown();
}

bool Input::GetMouseButton(int button) {
    // The range is tested before MouseKey runs, so a button number outside it simply reads as not
    // pressed, without a log.
    return button >= 0 && button < kMouseButtonCount && GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKeyUp(MouseKey(button));
}
Vector3 Input::mousePosition() {
    if (!System()) return Vector3(0.f);
    const Vector2 p = System()->devices().mousePosition;
    return {p.x, p.y, 0.f};
}
Vector2 Input::mouseScrollDelta() {
    return System() ? System()->devices().wheel : Vector2(0.f);
}

int Input::touchCount() {
    return System() ? static_cast<int>(System()->devices().fingers.size()) : 0;
}
Touch Input::GetTouch(int index) {
    // Indices hold for this frame only. A touch that ended this frame still counts, and later ones
    // shift down once it is gone.
    if (index < 0 || index >= touchCount()) {
        LogError("Input.GetTouch: index {} is out of range ({} touches)", index, touchCount());
        return Touch{};
    }
    return System()->devices().fingers[static_cast<size_t>(index)].touch;
}

void Input::Feed(const InputEvent& event) {
    // Unlike the injections, this drops the event silently when no system is installed.
    if (InputSystem* s = System()) s->Queue(event);
}

void Input::InjectAxis(std::string_view name, float value) {
    if (InputSystem* s = SystemForInjection())
        s->Queue(InjectedAxisEvent{std::string(name), value, false});
}
void Input::ClearAxis(std::string_view name) {
    // With the clear flag set the value is ignored: the axis entry is erased, not held at 0.
    if (InputSystem* s = SystemForInjection())
        s->Queue(InjectedAxisEvent{std::string(name), 0.f, true});
}
bool Input::InjectButton(std::string_view nameOrKey, bool down) {
    InputSystem* s = SystemForInjection();
    if (!s) return false;
    // Button names win over key names. The name is checked now, though the press itself waits in
    // the queue.
    if (s->HasButton(nameOrKey)) {
        s->Queue(InjectedButtonEvent{std::string(nameOrKey), down});
        return true;
    }
    // Looked up directly rather than through NamedKey, so a failure gives the warning below on
    // each call.
    if (auto k = KeyCodeFromName(nameOrKey)) {
        s->Queue(InjectedKeyEvent{*k, down});
        return true;
    }
    LogWarning("Input: '{}' is neither a button nor a key", nameOrKey);
    return false;
}
void Input::InjectKey(KeyCode key, bool down) {
    if (InputSystem* s = SystemForInjection()) s->Queue(InjectedKeyEvent{key, down});
}
void Input::InjectPointerDown(Vector2 p) {
    InputSystem* s = SystemForInjection();
    if (!s) return;
    // Putting the pointer down somewhere else is a jump, not a motion: no look input.
    s->injectedPointer = p;
    // The move goes ahead of the press, with zero motion, so the pointer is already in place when
    // the button goes down.
    s->Queue(InputEvent{MouseMoveEvent{p.x, WindowY(p), 0.f, 0.f}});
    s->Queue(InputEvent{MouseButtonEvent{0, true, p.x, WindowY(p)}});
}
void Input::InjectPointerMove(Vector2 p) {
    InputSystem* s = SystemForInjection();
    if (!s) return;
    // From (100, 100) to (110, 120) the step is (10, 20), sent as dx 10, dy -20.
    const Vector2 d = p - s->injectedPointer;
    // Updated when queued, not when applied, so several moves within one frame each carry their
    // own step.
    s->injectedPointer = p;
    if (d == Vector2(0.f)) return;
    // Window motion is y down.
    s->Queue(InputEvent{MouseMoveEvent{p.x, WindowY(p), d.x, -d.y}});
}
void Input::InjectPointerUp(Vector2 p) {
    InputSystem* s = SystemForInjection();
    if (!s) return;
    // The remaining motion is queued before the release, so the drag ends at p with the button
    // still down.
    InjectPointerMove(p);
    s->Queue(InputEvent{MouseButtonEvent{0, false, p.x, WindowY(p)}});
}
void Input::InjectTouch(int finger, TouchAction action, Vector2 p) {
    if (InputSystem* s = SystemForInjection())
        s->Queue(InputEvent{TouchEvent{kInjectedFinger + finger, action, p.x, WindowY(p)}});
}
void Input::ClearInjected() {
    // Clears only the injected layer. An injected pointer press or touch lives in the device state
    // and needs its own InjectPointerUp or Up action.
    if (InputSystem* s = SystemForInjection()) s->Queue(InjectedReleaseAllEvent{});
}

}  // namespace engine
