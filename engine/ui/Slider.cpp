/*
 * Keeps a value within its limits and ties it to the pointer, the fill and handle objects, and the
 * listeners. A press or drag becomes a fraction of the track, then a value; every such change goes
 * through Set, which conforms it, stores it, moves the visuals and then notifies. Going the other
 * way, normalizedValue gives the fraction that places the parts, in UpdateVisuals for objects and
 * in AppendParts for the slider's own drawing.
 */
#include "engine/ui/Slider.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiEventField.hpp"
#include "engine/ui/UiTree.hpp"

LONGSHOT_ENUM(engine::ui::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop",
              "TopToBottom")

namespace engine::ui {

LONGSHOT_COMPONENT(Slider, Selectable)

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("wholeNumbers", &Slider::whole_)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor)
        .field("onValueChanged", &Slider::onValueChanged);
}

float Slider::Conform(float v) const {
    // The limits are sorted for the clamp, so a minValue above maxValue still works.
    v = Mathf::Clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::nearbyint(v);  // half to even, like the engine's usual Round
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Conform(v);
    if (next == value_) return;
    // Stored and shown before the listeners run, so they read the new value, and one that sets the
    // same value again stops at the check above.
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set returns early when the value stays the same, yet the fraction can still change: value 5
    // in 0..10 sits at 0.5, and in -10..10 at 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the slider counts as at its start.
    if (Mathf::Approximately(min_, max_)) return 0.f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::Awake() {
    value_ = Conform(value_);  // content may hold any number; no notification for that
    UpdateVisuals();
}

Rect Slider::trackRect() const {
    // The handle comes first; a part without a parent is passed over for the next one.
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect})
        if (RectTransform* rt = part->get())
            if (Transform* area = rt->transform().parent())
                return ScreenRectOf(area->gameObject()).value_or(Rect{});
    return ScreenRectOf(gameObject()).value_or(Rect{});
}

void Slider::SetValueFromScreenPoint(Vector2 p) {
    const Rect r = trackRect();
    const float length = horizontal() ? r.width : r.height;
    // A track with no length would mean dividing by zero, so the value is left alone.
    if (length <= 0.f) return;
    float t = horizontal() ? (p.x - r.x) / r.width : (p.y - r.y) / r.height;
    t = Mathf::Clamp01(t);
    // With a track from x = 100, 200 wide, a press at 150 gives 0.25. RightToLeft makes it 0.75,
    // which is 7.5 in a 0..10 range, or 8 in whole numbers.
    SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // This override replaces the base handler, so the base must be called for the pressed state
    // and tint.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetValueFromScreenPoint(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetValueFromScreenPoint(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;  // the handle follows the finger from the first pixel
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are reset first, so an edge moved under another direction does not linger.
        // A Filled image then keeps the full area and shows t by its fill amount; otherwise one
        // edge moves: at t = 0.25 a reversed fill spans 0.75 to 1.
        fill->anchorMin = {0.f, 0.f};
        fill->anchorMax = {1.f, 1.f};
        Image* img = fill->GetComponent<Image>();
        if (img && img->type == ImageType::Filled)
            img->SetFillAmount(t);
        else if (reversed())
            fill->anchorMin[axis] = 1.f - t;
        else
            fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed() ? 1.f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::AppendParts(UiDrawList& list, const UiVisit& at) const {
    // One assigned part is enough to turn this drawing off.
    if (!fillRect.unset() || !handleRect.unset()) return;
    const Rect r = at.rect;
    const float t = normalizedValue();
    const Color tint = currentTint();
    auto color = [&](Color c) {
        c = Multiply(c, tint);
        c.a *= at.alpha;
        return c;
    };
    Rect fill = r;
    Vector2 centre = r.center();
    float side = 0.f;
    if (horizontal()) {
        fill.width = r.width * t;
        if (reversed()) fill.x = r.xMax() - fill.width;
        // The handle is centred on the moving end of the fill: for x = 100, width 200 and t = 0.25
        // that is 150, or 250 when reversed.
        centre.x = reversed() ? r.xMax() - fill.width : r.x + fill.width;
        side = r.height;
    } else {
        fill.height = r.height * t;
        if (reversed()) fill.y = r.yMax() - fill.height;
        centre.y = reversed() ? r.yMax() - fill.height : r.y + fill.height;
        side = r.width;
    }
    // f must be finished with before the next AddRect, which may reallocate the items and leave
    // the reference dangling. The handle is added second to lie over the fill.
    UiDrawItem& f = list.AddRect(fill, color(fillColor), at.clip);
    f.part = UiPart::SliderFill;
    f.source = at.object;
    UiDrawItem& h = list.AddRect(Rect(centre.x - side * 0.5f, centre.y - side * 0.5f, side, side),
                                 color(handleColor), at.clip);
    h.part = UiPart::SliderHandle;
    h.rounded = true;
    h.source = at.object;
}

}  // namespace engine::ui
