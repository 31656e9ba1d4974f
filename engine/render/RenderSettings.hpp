#pragma once
// Scene-wide lighting and atmosphere. RenderEnvironment is the plain data a backend receives
// with every camera; RenderSettings is the global facade game code writes
// (RenderSettings::fog = false) and the render system copies each frame.
#include "engine/render/Material.hpp"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

struct RenderEnvironment {
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Exponential-squared fog: visibility = exp(-(density * distance)^2).
    float fogDensity = 0.01f;
    glm::vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    // Direction the sunlight travels (from the sun toward the ground), world space.
    glm::vec3 sunDirection = glm::normalize(glm::vec3(-0.4f, -0.8f, 0.45f));
    glm::vec4 sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
    std::shared_ptr<Material> skybox;

    // How much of a surface's colour survives at a distance (1 near, toward 0 far).
    float FogVisibility(float distance) const;
};

class RenderSettings {
  public:
    static inline bool fog = false;
    static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogDensity = 0.01f;
    static inline glm::vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    static inline std::shared_ptr<Material> skybox;

    // The facade's values with the given sun (a Light component supplies it).
    static RenderEnvironment Snapshot();
    // Back to the defaults above (between tests and scene loads of a fresh game).
    static void Reset();
};

}  // namespace engine
