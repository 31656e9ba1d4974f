/*
 * Works out damped motion, vector angles and rotations on top of GLM, with angles in degrees at
 * the interface. AngleAxis builds unit quaternions, Euler multiplies three of them, and ToEuler
 * reads the angles back from the matrix. Vectors too short to give a direction yield a neutral
 * result instead of a division by zero.
 */
#include "engine/core/Math.hpp"

namespace engine {

// Moves like a critically damped spring, where exp approximates e^-x. The caller must keep
// velocity between calls. From 0 towards 10 with velocity 0, smoothTime 1 and deltaTime 0.1, omega
// is 2, exp about 0.819, the result about 0.17 and the new velocity about 3.28.
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The working target moves with it, so originalTo
    // keeps the real goal for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.f;
    }
    return output;
}

Vector3 Vec3::MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float len = glm::length(d);
    if (len <= maxDelta || len == 0.f) return target;
    return cur + d / len * maxDelta;
}

float Vec3::Angle(Vector3 a, Vector3 b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    float c = std::clamp(glm::dot(a, b) / denom, -1.f, 1.f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vec3::ProjectOnPlane(Vector3 v, Vector3 normal) {
    float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    // Dividing by the squared length lets the normal have another length than 1: (1, 2, 0) with
    // normal (0, 2, 0) gives (1, 0, 0).
    return v - normal * (glm::dot(v, normal) / n2);
}

Quaternion Quat::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vector3(0)) return identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vector3 Quat::ToEuler(Quaternion q) {
    q = glm::normalize(q);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from it.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];  // row 1, col 2
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // With x near 90 or 270, y and z turn about the same line and cannot be told apart: Euler(90,
    // 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.f);
        if (d < 0) d += 360.f;
        // An angle a hair below zero would otherwise read as almost 360.
        if (d >= 360.f - 1e-4f) d = 0.f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion Quat::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vector3(0)) return identity();
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Quat::Slerp(Quaternion a, Quaternion b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Quat::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // b and -b are the same rotation; the flip makes the blend take the shorter way.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                                     a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

float Quat::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    // Angles under about 0.16 degrees count as 0, so RotateTowards lands on its goal there and
    // does not divide by 0.
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quat::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Quaternion Quat::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
    if (a == Vector3(0) || b == Vector3(0)) return identity();
    float d = std::clamp(glm::dot(a, b), -1.f, 1.f);
    if (d > 1.f - 1e-6f) return identity();
    if (d < -1.f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        // When `from` lies along x the first cross product vanishes, so y is used instead.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Vector3(0, 1, 0), a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

}  // namespace engine
