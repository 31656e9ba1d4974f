/*
 * Evaluates fog and copies the global settings to and from RenderEnvironment.
 */
#include "engine/render/RenderSettings.hpp"

#include <cmath>

namespace engine {

float RenderEnvironment::FogVisibility(float distance) const {
    if (!fog) return 1.0f;
    float d = fogDensity * distance;
    // With density 0.01, distance 100 gives exp(-1), about 0.37.
    return std::exp(-d * d);
}

// Sun fields keep their RenderEnvironment defaults, since the globals hold none.
RenderEnvironment RenderSettings::Snapshot() {
    RenderEnvironment env;
    env.fog = fog;
    env.fogColor = fogColor;
    env.fogDensity = fogDensity;
    env.ambientLight = ambientLight;
    env.skybox = skybox;
    return env;
}

void RenderSettings::Reset() {
    RenderEnvironment defaults;
    fog = defaults.fog;
    fogColor = defaults.fogColor;
    fogDensity = defaults.fogDensity;
    ambientLight = defaults.ambientLight;
    skybox.reset();
}

}  // namespace engine
