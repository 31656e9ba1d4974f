#pragma once
// Where an on-screen control sits, laid out for thumbs on any screen: anchors are fractions of
// the screen, while position and size are in units of the screen's short side, so a button
// keeps its shape and its distance from the corner on a phone, a tablet or a desktop window.
//
//   anchorMin/anchorMax  the part of the screen the rect hangs on (equal: a point; apart: the
//                        rect stretches with the screen, e.g. (0.5, 0)-(1, 1) is the right half)
//   pivot                the point of the rect that sits at the anchor (0..1 of the rect)
//   position             offset of the pivot from the anchor, short-side units
//   size                 added to the anchors' span, short-side units
#include "engine/core/Math.hpp"
#include "engine/core/TypeInfo.hpp"

namespace kits {

// Pixels, origin bottom left (the screen points Input reports).
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(engine::Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    engine::Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const ScreenRect&) const = default;
};

struct TouchRect {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{0.f, 0.f};
    engine::Vector2 size{0.2f, 0.2f};

    ScreenRect Resolve(float screenWidth, float screenHeight) const;
    static void Reflect(engine::RecordBuilder<TouchRect>& r);
};

// The unit of position and size on a screen of this size.
float ShortSide(float screenWidth, float screenHeight);

}  // namespace kits
