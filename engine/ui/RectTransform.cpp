/*
 * Resolves anchors, pivots and local scales into screen rectangles. LayoutNodeOf walks up to the
 * outermost canvas, then applies ChildNode down the chain, starting from a ScreenNode that covers
 * the screen; the rectangle queries turn the last node into pixels. Nothing is cached, so every
 * query repeats the walk and sees current values.
 */
#include "engine/ui/RectTransform.hpp"

#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(RectTransform, engine::Component)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

// The inverse of offsetMin and offsetMax. On stretched anchors, (10, 10) and (-10, -10) give a
// sizeDelta of -20 each way, an inset of 10 on every side.
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    SetOffsets({0.f, 0.f}, {0.f, 0.f});
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    // The walk does not stop at the first canvas, so with nested canvases the outermost wins.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

Rect RectTransform::GetScreenRect() const {
    return ScreenRectOf(gameObject()).value_or(Rect{});
}

std::optional<Rect> ScreenRectOf(const GameObject& object) {
    if (auto node = LayoutNodeOf(object)) return node->ScreenRect();
    return std::nullopt;
}

std::optional<LayoutNode> LayoutNodeOf(const GameObject& object) {
    // The chain from the root canvas (or the scene root) down to this object.
    std::vector<const Transform*> chain;
    Canvas* root = nullptr;
    bool anyLayout = false;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
        if (t->gameObject().GetComponent<RectTransform>()) anyLayout = true;
    }
    // A plain scene object, with neither a canvas nor a RectTransform on itself or above it, has
    // no layout.
    if (!root && !anyLayout) return std::nullopt;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // The canvas object stays out of the chain: ScreenNode stands for it, so its own
        // RectTransform and local scale have no effect.
        if (root && &t->gameObject() == &root->gameObject()) break;
        chain.push_back(t);
    }
    LayoutNode node = ScreenNode(root ? root->scale() : 1.f);
    // The chain was gathered from the object upwards, and each node needs its parent's first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        node = ChildNode(node, t->gameObject().GetComponent<RectTransform>(),
                         Vector2(t->localScale()));
    }
    return node;
}

Rect LayoutNode::ScreenRect() const {
    Vector2 a = origin + local.min() * scale;
    Vector2 b = origin + local.max() * scale;
    // A negative scale swaps the corners, so they are sorted again to keep the size positive.
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

LayoutNode ScreenNode(float canvasScale) {
    LayoutNode n;
    n.scale = Vector2(canvasScale);
    // Guards the division only; n.scale keeps the value passed in. A screen 1920 pixels wide at
    // scale 2 is 960 units wide.
    const float s = canvasScale > 0.f ? canvasScale : 1.f;
    n.local = Rect(0.f, 0.f, static_cast<float>(Screen::width) / s,
                   static_cast<float>(Screen::height) / s);
    return n;
}

LayoutNode ChildNode(const LayoutNode& parent, const RectTransform* rt, Vector2 localScale) {
    if (!rt) return parent;
    const Rect& p = parent.local;
    const Vector2 lo = p.min() + rt->anchorMin * p.size();
    const Vector2 hi = p.min() + rt->anchorMax * p.size();
    const Vector2 size = (hi - lo) + rt->sizeDelta;
    // The anchors' reference point is the pivot's fraction of the way between them. In a parent
    // spanning 0 to 200, anchors of 0.5 and no offset put the pivot at 100.
    const Vector2 pivotInParent = lo + (hi - lo) * rt->pivot + rt->anchoredPosition;
    LayoutNode n;
    // The pivot's place uses the parent's scale alone; the object's own scale applies around the
    // pivot and does not move it.
    n.origin = parent.origin + pivotInParent * parent.scale;
    n.scale = parent.scale * localScale;
    n.local = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    return n;
}

}  // namespace engine::ui
