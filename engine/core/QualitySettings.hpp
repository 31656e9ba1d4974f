#pragma once
// The graphics quality level (0 low, 1 medium, 2 high) and what each level asks of the
// renderer and of the world's dressing. Every figure costs more at a higher level; the frame
// reads them as it is drawn, so a change shows at once (the ground cover is thinned when a
// scene loads).
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    // Sun shadows: texels per side of each cascade's map (0: none), cascades, and the view
    // distance the last one reaches.
    int shadowResolution = 0;
    int shadowCascades = 0;
    float shadowDistance = 0.0f;
    // Multisampled anti-aliasing; without it (or where the device has none) the final pass
    // smooths edges with a post-process filter instead.
    int msaaSamples = 0;
    // Share of the ground cover (grass, bushes) a scatter keeps, 0..1. Trees, rocks and
    // anything else that blocks are kept at every level: the hunt must play the same.
    float vegetationDensity = 1.0f;
    // Cameras draw nothing beyond this (their far plane is brought in), and small props
    // (kSmallPropSize) nothing beyond smallPropDistance. Animals are always drawn.
    float drawDistance = 1500.0f;
    float smallPropDistance = 600.0f;
    // The scene is drawn at this share of the frame's width and height, then scaled up under
    // the interface (which stays sharp at the full size).
    float resolutionScale = 1.0f;
};

// A renderer whose bounds' diagonal is under this many metres counts as a small prop.
inline constexpr float kSmallPropSize = 3.0f;

struct QualitySettings {
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::vector<std::string>& names();
    // The settings of a level (clamped to the levels there are) and of the current one.
    static const QualityLevel& Level(int level);
    static const QualityLevel& Current() { return Level(GetQualityLevel()); }
};

}  // namespace engine
