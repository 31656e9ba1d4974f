#pragma once
// One finger on the screen, as game code reads it from Input::GetTouch.
#include "engine/core/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;            // small and stable while the finger stays down
    Vector2 position{0.f};       // screen pixels, origin bottom left
    Vector2 deltaPosition{0.f};  // movement during this frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
