#pragma once
// Sun shadow cascades over a sniper's view: each cascade is an orthographic box along the sun
// that holds one slice of the camera's view (near slices small and sharp, far ones wide). The
// boxes keep their size as the camera turns and move in whole shadow-map texels, so shadow
// edges do not crawl when the view moves.
#include "engine/render/RenderBackend.hpp"

#include <glm/glm.hpp>

#include <array>

namespace engine::gl {

inline constexpr int kMaxCascades = 3;

struct ShadowCascade {
    glm::mat4 viewProj{1.0f};   // world to the cascade's clip space (-1..1 in x, y and z)
    float nearDistance = 0.0f;  // view distances this cascade covers
    float farDistance = 0.0f;
    float texelWorld = 0.0f;  // world size of one shadow-map texel
};

struct ShadowCascades {
    int count = 0;
    std::array<ShadowCascade, kMaxCascades> cascades{};
};

// What the quality level asks of the shadows.
struct ShadowQuality {
    int resolution = 0;  // texels per cascade side; 0 turns shadows off
    int cascades = 0;
    float distance = 0.0f;  // view distance covered by the last cascade
};

// The shadow settings of a quality level (0 low, 1 medium, 2 high).
ShadowQuality ShadowQualityFor(int level);

// Splits [near, distance] of a perspective view into quality.cascades slices (a practical
// split: logarithmic, softened toward even) and fits one sun box around each. Casters up to
// kCasterReach behind a slice (hills, trees between the sun and the ground) are kept.
// Count 0 when the view is not perspective or the quality has no shadows.
ShadowCascades FitCascades(const CameraView& view, glm::vec3 sunDirection,
                           const ShadowQuality& quality);

inline constexpr float kCasterReach = 250.0f;

}  // namespace engine::gl
