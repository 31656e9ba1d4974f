/*
 * Works out the geometry of partly filled images. BarFill crops a rectangle together with its
 * texture coordinates, and RadialFillFan sweeps an angle round a pivot. The radial work is done in
 * a unit square, with ExitDistance finding the border, and is stretched to the real rectangle only
 * at the end.
 */
#include "engine/ui/UiDrawList.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

UiQuad BarFill(const Rect& r, FillMethod method, int origin, float amount) {
    const float a = Mathf::Clamp01(amount);
    UiQuad q;
    q.rect = r;
    if (method == FillMethod::Horizontal) {
        q.rect.width = r.width * a;
        if (origin == 1) {
            // The texture is cropped with the rectangle, not squeezed: x = 0, width 100 and amount
            // 0.25 from origin 1 give x = 75 and u from 0.75 to 1.
            q.rect.x = r.xMax() - q.rect.width;
            q.uvMin.x = 1.f - a;
        } else {
            q.uvMax.x = a;
        }
    } else if (method == FillMethod::Vertical) {
        q.rect.height = r.height * a;
        if (origin == 1) {
            q.rect.y = r.yMax() - q.rect.height;
            q.uvMin.y = 1.f - a;
        } else {
            q.uvMax.y = a;
        }
    }
    return q;
}

namespace {

// Distance along unit direction d from p (inside the unit square) to its border.
float ExitDistance(Vector2 p, Vector2 d) {
    // Skips an axis the direction barely moves along, which would divide by almost zero; the
    // nearest border on the other axis decides.
    constexpr float eps = 1e-5f;
    float t = std::numeric_limits<float>::infinity();
    if (d.x > eps) t = std::min(t, (1.f - p.x) / d.x);
    if (d.x < -eps) t = std::min(t, -p.x / d.x);
    if (d.y > eps) t = std::min(t, (1.f - p.y) / d.y);
    if (d.y < -eps) t = std::min(t, -p.y / d.y);
    return std::isfinite(t) ? t : 0.f;
}

}  // namespace

std::vector<Vector2> RadialFillFan(const Rect& r, FillMethod method, int origin, float amount,
                                   bool clockwise) {
    std::vector<Vector2> fan;
    const float a = Mathf::Clamp01(amount);
    if (a <= 0.f || method == FillMethod::Horizontal || method == FillMethod::Vertical) return fan;
    // Wraps any origin into 0..3, negatives included (-1 becomes 3), so it can index the pivot
    // tables.
    origin = ((origin % 4) + 4) % 4;
    Vector2 pivot{0.5f, 0.5f};
    float sweep = 360.f, start = -90.f + 90.f * static_cast<float>(origin);
    if (method == FillMethod::Radial180) {
        static const Vector2 pivots[4] = {{0.5f, 0.f}, {0.f, 0.5f}, {0.5f, 1.f}, {1.f, 0.5f}};
        pivot = pivots[origin];
        sweep = 180.f;
        start = 180.f - 90.f * static_cast<float>(origin);
    } else if (method == FillMethod::Radial90) {
        static const Vector2 pivots[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
        pivot = pivots[origin];
        sweep = 90.f;
        start = 90.f - 90.f * static_cast<float>(origin);
    }
    // Counter-clockwise fills start from the other end of the same sweep.
    if (!clockwise && sweep < 360.f) start -= sweep;
    const float dir = clockwise ? -1.f : 1.f;

    // Fractions of the sweep where the border turns a corner, plus both ends.
    std::vector<float> ts{0.f, a};
    const Vector2 corners[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    for (const Vector2& c : corners) {
        const Vector2 d = c - pivot;
        if (glm::length(d) < 1e-6f) continue;
        const float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Corners outside the sweep come out above 1 and are dropped below. Those kept stop the
        // fan from cutting across a corner: Radial360 from origin 0, clockwise at 0.5, keeps 0.125
        // (bottom left) and 0.375 (top left).
        const float t = Mathf::Repeat((ang - start) * dir, 360.f) / sweep;
        if (t > 0.f && t < a) ts.push_back(t);
    }
    // The corners were added in table order; the fan needs its border points in sweep order.
    std::sort(ts.begin(), ts.end());

    auto toPixels = [&](Vector2 p) { return Vector2(r.x + p.x * r.width, r.y + p.y * r.height); };
    fan.push_back(toPixels(pivot));
    for (float t : ts) {
        const float ang = (start + dir * sweep * t) * Mathf::Deg2Rad;
        const Vector2 d{std::cos(ang), std::sin(ang)};
        fan.push_back(toPixels(pivot + d * ExitDistance(pivot, d)));
    }
    return fan;
}

}  // namespace engine::ui
