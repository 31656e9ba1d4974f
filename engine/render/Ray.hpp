#pragma once
// A half line: where it starts and which way it points (unit length).
#include "engine/core/Math.hpp"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(Vec3::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
