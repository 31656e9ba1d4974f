/*
 * Turns anchors, pivot and short-side units into a pixel rectangle.
 */
#include "kits/touch/TouchRect.hpp"

#include <algorithm>

#include "engine/core/Reflect.hpp"

namespace kits {

float ShortSide(float screenWidth, float screenHeight) {
    // At least 1, so a window of zero size still gives a unit that can be divided by.
    return std::max(1.f, std::min(screenWidth, screenHeight));
}

ScreenRect TouchRect::Resolve(float screenWidth, float screenHeight) const {
    const engine::Vector2 screen{screenWidth, screenHeight};
    const float unit = ShortSide(screenWidth, screenHeight);
    const engine::Vector2 lo = anchorMin * screen;
    const engine::Vector2 hi = anchorMax * screen;
    // With both anchors and the pivot at (1, 0), position (-0.05, 0.05) and size 0.2, a 1920x1080
    // screen gives extent 216, pivot point (1866, 54) and origin (1650, 54).
    const engine::Vector2 extent = glm::max(hi - lo + size * unit, engine::Vector2(0.f));
    const engine::Vector2 at = lo + (hi - lo) * pivot + position * unit;
    const engine::Vector2 origin = at - extent * pivot;
    return {origin.x, origin.y, extent.x, extent.y};
}

void TouchRect::Reflect(engine::RecordBuilder<TouchRect>& r) {
    r.field("anchorMin", &TouchRect::anchorMin)
        .field("anchorMax", &TouchRect::anchorMax)
        .field("pivot", &TouchRect::pivot)
        .field("position", &TouchRect::position)
        .field("size", &TouchRect::size);
}

}  // namespace kits
