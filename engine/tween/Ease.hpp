#pragma once
// Easing curves for tweens: each maps progress 0..1 to an eased 0..1 and gives exactly 0 at
// the start and 1 at the end (OutBack and OutElastic overshoot in between).
#include "engine/core/Reflect.hpp"

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    OutBack,
    OutElastic,
    OutBounce,
};

// Eased progress; t is clamped to 0..1.
float ApplyEase(Ease ease, float t);

}  // namespace engine

LONGSHOT_ENUM(engine::Ease, "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic",
              "InOutCubic", "InSine", "OutSine", "InOutSine", "InExpo", "OutExpo", "OutBack",
              "OutElastic", "OutBounce")
