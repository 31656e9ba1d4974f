#pragma once
// Walks the UI trees of the active canvases in draw order (canvas sortingOrder, then depth
// first in child order: later siblings draw on top). Drawing and pointer hits both use it, so
// what the player sees on top is what takes the tap.
#include <functional>

#include "engine/ui/RectTransform.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

struct UiVisit {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    LayoutNode node;
    Rect rect;                   // screen pixels
    Rect clip;                   // intersection of the enclosing masks (the screen when none)
    float alpha = 1.f;           // product of the enclosing canvas groups' alpha
    bool blocksRaycasts = true;  // false under a canvas group that lets taps through
    bool interactable = true;    // false under a canvas group that disables its widgets
    bool drawGraphics = true;    // false on a mask that hides its own graphic
};

// Visits every object active in the hierarchy of the canvas, the canvas object first.
void VisitCanvas(Canvas& root, const std::function<void(const UiVisit&)>& fn);
// Every root canvas in draw order.
void VisitCanvases(const std::function<void(const UiVisit&)>& fn);

}  // namespace engine::ui
