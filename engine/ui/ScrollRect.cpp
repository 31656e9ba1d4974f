/*
 * Moves a content rectangle behind a viewport by dragging, by leftover speed and by normalized
 * position. All three go through MoveContent, which respects the enabled axes and pushes the
 * content back over the view. Drag events set the position, while LateUpdate measures the speed
 * during the drag and spends it after release. Rectangles are in screen pixels and anchored
 * positions in canvas units, hence the divisions by ContentScale.
 */
#include "engine/ui/ScrollRect.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(ScrollRect, engine::Behaviour)

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate);
}

Rect ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.get()) return v->GetScreenRect();
    return ScreenRectOf(gameObject()).value_or(Rect{});
}

Vector2 ScrollRect::ContentScale() const {
    RectTransform* c = content.get();
    // The parent's scale is the right one because anchoredPosition is measured in the parent's
    // units. Zero becomes 1 below, since callers divide by it.
    Transform* parent = c ? c->transform().parent() : nullptr;
    auto node = parent ? LayoutNodeOf(parent->gameObject()) : std::nullopt;
    Vector2 s = node ? node->scale : Vector2(1.f);
    if (s.x == 0.f) s.x = 1.f;
    if (s.y == 0.f) s.y = 1.f;
    return s;
}

Vector2 ScrollRect::MoveContent(Vector2 anchored) {
    RectTransform* c = content.get();
    if (!c) return anchored;
    // The position is written first and corrected afterwards, because the overshoot is read from
    // the resulting screen rectangle.
    const Vector2 old = c->anchoredPosition;
    if (horizontal) c->anchoredPosition.x = anchored.x;
    if (vertical) c->anchoredPosition.y = anchored.y;
    // Keep the viewport covered: a content smaller than it sits at its left and top.
    const Rect view = ViewRect(), r = c->GetScreenRect();
    const Vector2 scale = ContentScale();
    Vector2 fix{0.f};
    // With a view from 0 to 300 and content 500 wide, a left edge at 20 is moved back by 20, and a
    // left edge at -250, which puts the right edge at 250, is moved on by 50.
    if (r.width <= view.width)
        fix.x = view.x - r.x;
    else if (r.x > view.x)
        fix.x = view.x - r.x;
    else if (r.xMax() < view.xMax())
        fix.x = view.xMax() - r.xMax();
    // Screen y runs upwards, so the top edge is yMax, and that is where short content is held.
    if (r.height <= view.height)
        fix.y = view.yMax() - r.yMax();
    else if (r.yMax() < view.yMax())
        fix.y = view.yMax() - r.yMax();
    else if (r.y > view.y)
        fix.y = view.y - r.y;
    // An axis that is off stays where it was, even if the content leaves part of the view
    // uncovered there.
    if (!horizontal) fix.x = 0.f, c->anchoredPosition.x = old.x;
    if (!vertical) fix.y = 0.f, c->anchoredPosition.y = old.y;
    c->anchoredPosition += fix / scale;
    return c->anchoredPosition;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    dragging_ = true;
    // From where the finger went down: the whole travel scrolls, the threshold's part too.
    pointerStart_ = e.pressPosition;
    contentStart_ = c->anchoredPosition;
    velocity_ = Vector2(0.f);
    lastPosition_ = c->anchoredPosition;
    tracking_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content.get()) return;
    // Measured from the start of the drag, not from the last event, so clamping at an end builds
    // up no offset between finger and content.
    MoveContent(contentStart_ + (e.position - pointerStart_) / ContentScale());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The speed is kept on purpose: LateUpdate carries on with it.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0.f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    // Unscaled time keeps the list moving while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime;
    if (!c || dt <= 0.f) return;
    if (dragging_) {
        // The finger's speed, smoothed over a few frames, is what the content keeps on release.
        const Vector2 now = (c->anchoredPosition - lastPosition_) / dt;
        // A frame of 0.02 s gives the new speed a weight of 0.2; frames of 0.1 s or longer replace
        // the old speed outright.
        velocity_ = glm::mix(velocity_, now, std::min(1.f, dt * 10.f));
        lastPosition_ = c->anchoredPosition;
        return;
    }
    if (!inertia || glm::length(velocity_) < 1.f) {
        velocity_ = Vector2(0.f);
        return;
    }
    const Vector2 want = c->anchoredPosition + velocity_ * dt;
    const Vector2 got = MoveContent(want);
    // A result that differs from the request means MoveContent held that axis back; the other axis
    // keeps its speed.
    for (int a = 0; a < 2; ++a)
        if (std::fabs(got[a] - want[a]) > 1e-3f) velocity_[a] = 0.f;  // reached an end
    // The rate is the share left after one second, whatever the frame rate: 0.25 leaves half after
    // 0.5 s.
    velocity_ *= std::pow(decelerationRate, dt);
}

float ScrollRect::Normalized(int axis) const {
    RectTransform* c = content.get();
    if (!c) return 0.f;
    const Rect view = ViewRect(), r = c->GetScreenRect();
    const float extra = axis == 0 ? r.width - view.width : r.height - view.height;
    // Content that fits has no travel, so it reports 0 and the division is avoided.
    if (extra <= 0.f) return 0.f;
    // Content 500 wide in a view of 300 can travel 200; with its left edge 50 pixels outside it
    // reports 0.25. Vertically 0 is the bottom and 1 the top.
    const float off = axis == 0 ? view.x - r.x : view.y - r.y;
    return Mathf::Clamp01(off / extra);
}

float ScrollRect::horizontalNormalizedPosition() const {
    return Normalized(0);
}
float ScrollRect::verticalNormalizedPosition() const {
    return Normalized(1);
}

void ScrollRect::SetNormalized(int axis, float t) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect view = ViewRect(), r = c->GetScreenRect();
    const float extra = axis == 0 ? r.width - view.width : r.height - view.height;
    if (extra <= 0.f) return;
    const float want =
        axis == 0 ? view.x - Mathf::Clamp01(t) * extra : view.y - Mathf::Clamp01(t) * extra;
    const float have = axis == 0 ? r.x : r.y;
    Vector2 pos = c->anchoredPosition;
    // The remaining distance is in pixels and is converted to canvas units before it is added.
    // MoveContent then ignores it if the axis is off.
    pos[axis] += (want - have) / ContentScale()[axis];
    MoveContent(pos);
}

}  // namespace engine::ui
