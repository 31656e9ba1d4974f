#pragma once
// Layout of a UI object inside its parent's rectangle, beside its Transform (whose local scale
// still applies). Anchors are fractions of the parent rectangle; the pivot is a fraction of the
// object's own rectangle; anchoredPosition moves the pivot from the anchors' reference point;
// sizeDelta is the size beyond the distance between the anchors. Units are canvas units: the
// canvas scale turns them into pixels.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.f, 0.f};
    Vector2 sizeDelta{100.f, 100.f};

    // Stretch helpers: the edges' distances from the anchors (lower left and upper right).
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.f) - pivot); }
    void SetOffsets(Vector2 min, Vector2 max);
    // Fills the parent rectangle completely.
    void Stretch();

    // The rectangle in screen pixels (origin bottom left), from the parent chain up to the root
    // canvas and its scale. Outside any canvas the screen stands in for the parent.
    Rect GetScreenRect() const;
    // The root canvas this object draws on, or null.
    Canvas* canvas() const;

    static void Reflect(TypeBuilder<RectTransform>& t);
};

// The screen rectangle of any object in a UI tree: its own layout, or its parent's rectangle
// when it has no RectTransform. Nothing for an object outside every canvas without one.
std::optional<Rect> ScreenRectOf(const GameObject& object);

// How a node of the UI tree maps its local units to screen pixels: the pixel position of its
// pivot, its pixel-per-unit scale, and its rectangle in local units relative to the pivot.
struct LayoutNode {
    Vector2 origin{0.f};
    Vector2 scale{1.f};
    Rect local;
    Rect ScreenRect() const;
};

// The layout node of any object in a UI tree (as ScreenRectOf).
std::optional<LayoutNode> LayoutNodeOf(const GameObject& object);

// The root node of a canvas (or of the bare screen): the whole screen.
LayoutNode ScreenNode(float canvasScale);
// A child's node from its parent's; a child without a RectTransform fills its parent.
LayoutNode ChildNode(const LayoutNode& parent, const RectTransform* rt, Vector2 localScale);

}  // namespace engine::ui
