/*
 * Keeps the current state of keys, mouse, touches and gamepad, built up from input events.
 * BeginFrame clears what belongs to one frame, then Apply folds in that frame's events; calling
 * them the other way round would wipe the new deltas. Mouse and gamepad buttons share the key bit
 * set with the keyboard. Screen positions are flipped to have y up.
 */
#include "engine/input/DeviceState.hpp"

#include <algorithm>
#include <type_traits>

namespace engine {

namespace {
bool Live(const DeviceState::Finger& f) {
    return f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled;
}
}  // namespace

void DeviceState::BeginFrame() {
    mouseDelta = Vector2(0.f);
    wheel = Vector2(0.f);
    // A finger that ended or was cancelled stays listed for the rest of its frame, so readers see
    // the final phase, and is dropped here.
    std::erase_if(fingers, [](const Finger& f) { return !Live(f); });
    for (Finger& f : fingers) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = Vector2(0.f);
        f.moved = false;
    }
}

// Skips ended fingers, so a device id reused within the same frame starts a new touch. The pointer
// is invalid once fingers grows or shrinks.
DeviceState::Finger* DeviceState::FindFinger(int64_t deviceId) {
    for (Finger& f : fingers)
        if (f.deviceId == deviceId && Live(f)) return &f;
    return nullptr;
}

// Gives the lowest id not in the list: with 0 and 2 taken, 1. Fingers that ended this frame still
// hold theirs.
int DeviceState::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Finger& f : fingers) used = used || f.touch.fingerId == id;
        if (!used) return id;
    }
}

void DeviceState::Apply(const InputEvent& event, float screenHeight) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, KeyEvent>) {
                if (!e.repeat && e.key != KeyCode::None)
                    keys.set(static_cast<size_t>(e.key), e.down);
            } else if constexpr (std::is_same_v<E, MouseMoveEvent>) {
                mousePosition = {e.x, screenHeight - e.y};
                // Several moves in one frame add up; dy changes sign along with the flipped y.
                mouseDelta += Vector2(e.dx, -e.dy);
            } else if constexpr (std::is_same_v<E, MouseButtonEvent>) {
                mousePosition = {e.x, screenHeight - e.y};
                if (e.button >= 0 && e.button < kMouseButtonCount)
                    keys.set(static_cast<size_t>(MouseKey(e.button)), e.down);
            } else if constexpr (std::is_same_v<E, WheelEvent>) {
                wheel += Vector2(e.x, e.y);
            } else if constexpr (std::is_same_v<E, TouchEvent>) {
                const Vector2 p{e.x, screenHeight - e.y};
                Finger* f = FindFinger(e.fingerId);
                if (e.action == TouchAction::Down) {
                    if (f) return;  // a repeated down: the finger is already tracked
                    Finger nf;
                    nf.deviceId = e.fingerId;
                    nf.touch.fingerId = FreeFingerId();
                    nf.touch.position = p;
                    nf.touch.phase = TouchPhase::Began;
                    fingers.push_back(nf);
                    return;
                }
                if (!f) return;
                // Moves add up within a frame: x going 10, 14, 17 leaves a delta of 7.
                f->touch.deltaPosition += p - f->touch.position;
                f->touch.position = p;
                if (e.action == TouchAction::Move) {
                    // A touch that began this frame keeps Began even if it also moved, so the
                    // start is not lost.
                    if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
                } else {
                    f->touch.phase =
                        e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
            } else if constexpr (std::is_same_v<E, GamepadAxisEvent>) {
                // Count is not a real axis and would index past the array.
                if (e.axis != GamepadAxis::Count)
                    gamepad[static_cast<size_t>(e.axis)] = std::clamp(e.value, -1.f, 1.f);
                gamepadConnected = true;
            } else if constexpr (std::is_same_v<E, GamepadButtonEvent>) {
                if (e.button != GamepadButton::Count)
                    keys.set(static_cast<size_t>(GamepadKey(e.button)), e.down);
                gamepadConnected = true;
            } else if constexpr (std::is_same_v<E, GamepadConnectionEvent>) {
                gamepadConnected = e.connected;
                // No release events are needed for an unplugged pad: its sticks and buttons are
                // cleared here, while keyboard and mouse keys stay held.
                if (!e.connected) {
                    gamepad.fill(0.f);
                    for (int b = 0; b < kGamepadButtonCount; ++b)
                        keys.reset(static_cast<size_t>(GamepadKey(static_cast<GamepadButton>(b))));
                }
            } else if constexpr (std::is_same_v<E, FocusEvent>) {
                if (!e.focused) ReleaseAll();
            }
        },
        event);
}

// Used on focus loss, so nothing stays held. Cancelled fingers remain until the next BeginFrame,
// and their later moves are ignored until a new Down.
void DeviceState::ReleaseAll() {
    keys.reset();
    gamepad.fill(0.f);
    for (Finger& f : fingers)
        if (Live(f)) f.touch.phase = TouchPhase::Canceled;
}

}  // namespace engine
