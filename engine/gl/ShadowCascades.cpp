/*
 * Reads the near and far planes back out of the camera's projection, cuts the visible depth into
 * slices, and wraps each slice in a bounding sphere that becomes an orthographic box along the
 * sun. The slices share one sun rotation, and each starts where the previous one ended.
 */
#include "engine/gl/ShadowCascades.hpp"

#include "engine/core/QualitySettings.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gl {

ShadowQuality ShadowQualityFor(int level) {
    const QualityLevel& q = QualitySettings::Level(level);
    return {q.shadowResolution, std::min(q.shadowCascades, kMaxCascades), q.shadowDistance};
}

ShadowCascades FitCascades(const CameraView& view, glm::vec3 sunDirection,
                           const ShadowQuality& quality) {
    ShadowCascades out;
    const glm::mat4& proj = view.projection;
    // Orthographic views (UI, maps) and a sun of no direction cast nothing.
    if (quality.resolution <= 0 || quality.cascades <= 0 || proj[3][3] != 0.0f ||
        proj[2][3] == 0.0f || glm::length(sunDirection) < 1e-6f)
        return out;
    glm::vec3 sun = glm::normalize(sunDirection);
    // Near plane of a GL perspective matrix: m22 = -(f + n) / (f - n), m32 = -2fn / (f - n).
    float a = proj[2][2], b = proj[3][2];
    // With a = -(f + n) / (f - n), a - 1 is -2f / (f - n), so b / (a - 1) leaves n; a + 1 leaves f
    // the same way. An infinite projection has a = -1, which divides by zero and takes the
    // fallback below.
    float nearPlane = b / (a - 1.0f);
    float farPlane = b / (a + 1.0f);
    if (!(nearPlane > 0.0f) || !std::isfinite(nearPlane)) nearPlane = 0.1f;
    if (!(farPlane > nearPlane) || !std::isfinite(farPlane)) farPlane = quality.distance;
    float last = std::min(quality.distance, farPlane);
    if (last <= nearPlane) return out;

    glm::mat4 camToWorld = glm::inverse(view.view);
    glm::vec3 eye(camToWorld[3]);
    glm::vec3 right(camToWorld[0]), up(camToWorld[1]), forward(-glm::vec3(camToWorld[2]));
    float tanX = 1.0f / proj[0][0], tanY = 1.0f / proj[1][1];

    glm::vec3 lightUp = std::abs(sun.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // Looking from the world origin, not from the eye, keeps the texel grid fixed in the world
    // while the camera moves.
    glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), sun, lightUp);

    int count = std::min(quality.cascades, kMaxCascades);
    float start = nearPlane;
    for (int i = 0; i < count; ++i) {
        float f = float(i + 1) / float(count);
        float logSplit = nearPlane * std::pow(last / nearPlane, f);
        float evenSplit = nearPlane + (last - nearPlane) * f;
        // With near 0.1, last 100 and three cascades, the first end mixes even 33.4 and
        // logarithmic 1.0 into about 5.9.
        float end = i + 1 == count ? last : glm::mix(evenSplit, logSplit, 0.85f);
        // A sphere around the slice keeps the box the same size whichever way the view turns.
        glm::vec3 corners[8];
        for (int c = 0; c < 8; ++c) {
            float d = (c & 4) ? end : start;
            float sx = (c & 1) ? 1.0f : -1.0f, sy = (c & 2) ? 1.0f : -1.0f;
            corners[c] = eye + forward * d + right * (sx * d * tanX) + up * (sy * d * tanY);
        }
        glm::vec3 center(0.0f);
        for (const glm::vec3& c : corners) center += c / 8.0f;
        float radius = 0.0f;
        for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, center));
        radius = std::ceil(radius * 1.04f);  // room for the soft edge's taps
        float texel = 2.0f * radius / float(quality.resolution);
        // Move in whole texels in the sun's own plane.
        glm::vec3 lc = glm::vec3(lightView * glm::vec4(center, 1.0f));
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        // The light looks down -z, so depth is -z; only the near side is pulled back, toward the
        // sun, where casters stand.
        float zNear = -lc.z - radius - kCasterReach, zFar = -lc.z + radius;
        glm::mat4 ortho =
            glm::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, zNear, zFar);
        ShadowCascade& sc = out.cascades[std::size_t(i)];
        sc.viewProj = ortho * lightView;
        sc.nearDistance = start;
        sc.farDistance = end;
        sc.texelWorld = texel;
        start = end;
    }
    // Set last, so the early returns above report zero cascades.
    out.count = count;
    return out;
}

}  // namespace engine::gl
