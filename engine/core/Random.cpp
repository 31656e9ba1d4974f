/*
 * Draws every value from one shared 64-bit Mersenne Twister, so reseeding restarts the sequence
 * and the order of calls decides what each caller gets.
 */
#include "engine/core/Random.hpp"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 g(0x5eed1234u);
    return g;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().seed(seed);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, since hi - lo can overflow an int: from -2147483648 to 2147483647 the span is
    // 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(Gen()() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(Gen()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

Vector3 Random::onUnitSphere() {
    std::normal_distribution<float> n(0.f, 1.f);
    for (;;) {
        Vector3 v(n(Gen()), n(Gen()), n(Gen()));
        float l = glm::length(v);
        // A near-zero vector has no dependable direction, so it is drawn again.
        if (l > 1e-4f) return v / l;
    }
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with the cube of the radius; the cube root keeps points from crowding the
    // centre.
    return onUnitSphere() * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
    float a = Range(0.f, 2.f * Mathf::PI);
    // Area grows with the square, so a draw of 0.25 gives radius 0.5.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quaternion Random::rotation() {
    // Uniform over the sphere of unit quaternions (Shoemake).
    float u1 = value(), u2 = value() * 2.f * Mathf::PI, u3 = value() * 2.f * Mathf::PI;
    float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
    return glm::normalize(
        Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
