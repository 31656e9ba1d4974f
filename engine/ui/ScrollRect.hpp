#pragma once
// A scroll view: dragging moves its content (a child bigger than the viewport, usually sized by
// a layout group and a ContentSizeFitter) and keeps it covering the viewport; let go, the content
// glides on and slows down (inertia, in real time so a paused game still scrolls). A drag that
// starts on a button inside scrolls rather than clicks.
#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

class ScrollRect final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second

    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t) { SetNormalized(0, t); }
    void SetVerticalNormalizedPosition(float t) { SetNormalized(1, t); }
    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<ScrollRect>& t);

  private:
    Rect ViewRect() const;
    // Pixels per unit of the content's anchoredPosition.
    Vector2 ContentScale() const;
    // Moves the content to a position (units) and back inside the viewport; returns the
    // position it ended at.
    Vector2 MoveContent(Vector2 anchored);
    float Normalized(int axis) const;
    void SetNormalized(int axis, float t);

    bool dragging_ = false;
    Vector2 pointerStart_{0.f}, contentStart_{0.f};
    Vector2 velocity_{0.f};  // units per second
    Vector2 lastPosition_{0.f};
    bool tracking_ = false;
};

}  // namespace engine::ui
