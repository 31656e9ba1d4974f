#pragma once
// Vector, rotation and colour types with the helpers game code expects.
// The world is left-handed as in most game engines: +X right, +Y up, +Z forward. The rotation
// formulas are the ordinary ones (GLM); only renderers flip Z when they build GL matrices.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.f;
constexpr float Rad2Deg = 180.f / PI;
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    return d > 180.f ? d - 360.f : d;
}
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-35f);
}
inline float Sign(float f) {
    return f >= 0.f ? 1.f : -1.f;
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
}  // namespace Mathf

namespace Vec3 {
inline Vector3 forward() {
    return {0, 0, 1};
}
inline Vector3 back() {
    return {0, 0, -1};
}
inline Vector3 up() {
    return {0, 1, 0};
}
inline Vector3 down() {
    return {0, -1, 0};
}
inline Vector3 right() {
    return {1, 0, 0};
}
inline Vector3 left() {
    return {-1, 0, 0};
}
inline Vector3 one() {
    return {1, 1, 1};
}
inline float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}
inline Vector3 Normalized(Vector3 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vector3(0);
}
Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta);
// Unsigned angle in degrees between two directions.
float Angle(Vector3 a, Vector3 b);
Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
}  // namespace Vec3

namespace Quat {
inline Quaternion identity() {
    return {1, 0, 0, 0};
}
// Rotation by Euler angles in degrees, applied z, then x, then y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(Vector3 e) {
    return Euler(e.x, e.y, e.z);
}
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler().
Vector3 ToEuler(Quaternion q);
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion Lerp(Quaternion a, Quaternion b, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Angle(Quaternion a, Quaternion b);
Quaternion FromToRotation(Vector3 from, Vector3 to);
}  // namespace Quat

}  // namespace engine
