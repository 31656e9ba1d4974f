#pragma once
// The one seedable random generator of the game. Int ranges exclude the maximum; float ranges
// include both ends.
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

struct Random {
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();          // 0..1 inclusive
    static Quaternion rotation();  // uniformly random
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
};

}  // namespace engine
