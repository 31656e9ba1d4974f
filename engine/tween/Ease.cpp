/*
 * Turns linear tween progress into eased progress with one closed formula per curve. ApplyEase
 * settles the two ends first, then switches on the curve; only the bounce needs a helper, because
 * it is made of several pieces. Nothing is stored between calls.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>

#include "engine/core/Math.hpp"

namespace engine {

namespace {

// Four parabolas of equal steepness, each shifted so that it meets its neighbour at 1. The low
// points between bounces are 0.75, 0.9375 and 0.984375. n equals d squared, so the first piece
// reaches 1 exactly at t = 1/d.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // The ends are exact whatever rounding the formulas below would give.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5. In the second, t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
            return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
        case Ease::InSine:
            return 1.f - std::cos(t * pi / 2.f);
        case Ease::OutSine:
            return std::sin(t * pi / 2.f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1.f) / 2.f;
        case Ease::InExpo:
            // Near t = 0 this is about 0.001, not 0; the early return above supplies the exact
            // start.
            return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::pow(2.f, -10.f * t);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
            return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
        }
        case Ease::OutElastic: {
            constexpr float c4 = 2.f * pi / 3.f;
            // A decaying sine around 1: t = 0.1 gives 0.5 * sin(30 degrees) + 1 = 1.25.
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c4) + 1.f;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    return t;
}

}  // namespace engine
