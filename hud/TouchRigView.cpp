/*
 * Draws the active touch rig afresh on each AppendDraw call, keeping no state of its own between
 * calls. The kind of each visible widget picks its shapes, which are added back to front: disc,
 * then ring, knob or icon. Each item carries the visit's clip and source object, and its alpha is
 * scaled by the view's own.
 */
#include "hud/TouchRigView.hpp"

#include <algorithm>

#include "engine/core/Reflect.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiTree.hpp"
#include "kits/touch/TouchRig.hpp"

LONGSHOT_COMPONENT(TouchRigView, engine::ui::Graphic)

namespace {

constexpr const char* kDisc = "textures/hud/icons/disc.png";
constexpr const char* kRing = "textures/hud/icons/stick_ring.png";

engine::Rect Square(engine::Vector2 centre, float half) {
    return {centre.x - half, centre.y - half, half * 2.f, half * 2.f};
}

// Takes the colour by value, so the fields stay untouched. Factors multiply when calls are nested:
// a stick disc at buttonColor's default 0.32 alpha and factor 0.7 gets 0.224 before the view's
// alpha is applied.
engine::Color Faded(engine::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

}  // namespace

void TouchRigView::Reflect(engine::TypeBuilder<TouchRigView>& t) {
    t.field("buttonColor", &TouchRigView::buttonColor)
        .field("pressedColor", &TouchRigView::pressedColor)
        .field("iconColor", &TouchRigView::iconColor)
        .field("stickColor", &TouchRigView::stickColor)
        .field("iconScale", &TouchRigView::iconScale);
}

void TouchRigView::AppendDraw(engine::ui::UiDrawList& list, const engine::ui::UiVisit& at) const {
    const kits::TouchRig* rig = kits::TouchRig::active();
    if (!rig) return;
    // Only the alpha of drawColor is used here; the hues come from this class's own colour fields.
    const float alpha = drawColor(at.alpha).a;
    auto sprite = [&](const engine::Rect& r, const char* path, engine::Color c) {
        engine::ui::UiDrawItem& it = list.AddRect(r, Faded(c, alpha), at.clip);
        it.source = at.object;
        it.sprite = path;
    };
    for (const kits::TouchWidget& w : rig->Widgets()) {
        if (!w.visible) continue;
        const engine::Rect area{w.rect.x, w.rect.y, w.rect.width, w.rect.height};
        switch (w.kind) {
            case kits::TouchWidget::Kind::LookPad: {
                // A short line low on the edge where the look area begins (on its side towards the
                // screen's middle), clear of the aim and the timer.
                const bool onRight = area.x > 0.5f;
                // The line stays inside the area on both sides: it starts at the left edge of a
                // right-hand area, and 2 units before the right edge of a left-hand one.
                const float x = onRight ? area.x : area.xMax() - 2.f;
                engine::ui::UiDrawItem& it =
                    list.AddRect({x, area.y + area.height * 0.03f, 2.f, area.height * 0.2f},
                                 Faded(stickColor, alpha * 0.4f), at.clip);
                it.source = at.object;
                break;
            }
            case kits::TouchWidget::Kind::Joystick: {
                const float r = w.stickRadius;
                sprite(Square(w.stickCenter, r), kDisc, Faded(buttonColor, 0.7f));
                sprite(Square(w.stickCenter, r), kRing, stickColor);
                sprite(Square(w.stickCenter + w.stickOffset, r * 0.45f), kDisc,
                       w.pressed ? pressedColor : Faded(stickColor, 1.2f));
                break;
            }
            case kits::TouchWidget::Kind::Button: {
                const engine::Vector2 c{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
                // Half the shorter side keeps the disc round inside an oblong widget: 200 by 120
                // gives a half size of 60, and an icon half size of 36 at the default iconScale.
                const float half = std::min(area.width, area.height) * 0.5f;
                sprite(Square(c, half), kDisc, w.pressed ? pressedColor : buttonColor);
                if (!w.icon.empty())
                    sprite(Square(c, half * iconScale), w.icon.c_str(),
                           w.pressed ? engine::Color::white() : iconColor);
                break;
            }
        }
    }
}
