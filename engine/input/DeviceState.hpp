#pragma once
// What the real devices hold this frame: keys (keyboard, mouse and gamepad buttons), the pointer,
// the wheel, gamepad axes and touches. Events arrive between frames and are applied at the start
// of the next one.
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/InputEvents.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class DeviceState {
  public:
    std::bitset<kKeyCodeCount> keys;
    Vector2 mousePosition{0.f};  // screen pixels, origin bottom left
    Vector2 mouseDelta{0.f};     // this frame, up positive
    Vector2 wheel{0.f};          // this frame's steps
    std::array<float, kGamepadAxisCount> gamepad{};
    bool gamepadConnected = false;

    // Touches in the order they began; an ended one stays for the frame it ended in.
    struct Finger {
        int64_t deviceId = 0;
        Touch touch;
        bool moved = false;
    };
    std::vector<Finger> fingers;

    // Forgets the last frame's motion and the touches that ended in it.
    void BeginFrame();
    // screenHeight flips the window's top-left positions to bottom-left screen points.
    void Apply(const InputEvent& event, float screenHeight);
    // Everything back to rest (lost focus): keys let go, touches cancelled.
    void ReleaseAll();

  private:
    Finger* FindFinger(int64_t deviceId);
    int FreeFingerId() const;
};

}  // namespace engine
