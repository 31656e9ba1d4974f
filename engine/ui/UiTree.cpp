/*
 * Walks a canvas depth first and hands the callback each active object with its screen rectangle,
 * clip and inherited group state. VisitCanvas seeds a UiVisit with the root canvas and the screen
 * as clip; Visit copies the parent's state, applies the object's own groups and masks, calls back,
 * then recurses. Because the state is passed by copy, siblings cannot affect one another.
 */
#include "engine/ui/UiTree.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask2D.hpp"

namespace engine::ui {

namespace {

void Visit(GameObject& go, const UiVisit& parent, bool isRoot,
           const std::function<void(const UiVisit&)>& fn) {
    // Returning here skips the whole subtree as well.
    if (!go.activeInHierarchy()) return;
    // One pass over the components: this runs for every object of every canvas, twice a tap.
    const RectTransform* layout = nullptr;
    bool masks = false;
    UiVisit v = parent;
    v.object = &go;
    // Reset for each object, since a mask hides its own graphic and not those of its children.
    v.drawGraphics = true;
    // Exact type checks (these classes are final) cost far less than casts.
    static const TypeInfo& kLayout = TypeOf<RectTransform>();
    static const TypeInfo& kGroup = TypeOf<CanvasGroup>();
    static const TypeInfo& kMask = TypeOf<RectMask2D>();
    static const TypeInfo& kStencilMask = TypeOf<Mask>();
    for (const auto& c : go.components()) {
        Component* comp = c.get();
        const TypeInfo* type = &comp->type();
        if (type == &kLayout) {
            if (!layout) layout = static_cast<RectTransform*>(comp);
        } else if (type == &kGroup) {
            auto* g = static_cast<CanvasGroup*>(comp);
            if (!g->enabled()) continue;
            // Replaces what was inherited instead of combining with it: an alpha of 0.5 under a
            // parent of 0.5 gives 0.5 here, and 0.25 in the other branch.
            if (g->ignoreParentGroups) {
                v.alpha = g->alpha;
                v.blocksRaycasts = g->blocksRaycasts;
                v.interactable = g->interactable;
            } else {
                v.alpha *= g->alpha;
                v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
                v.interactable = v.interactable && g->interactable;
            }
        } else if (type == &kMask) {
            masks = masks || comp->enabled();
        } else if (type == &kStencilMask && comp->enabled()) {
            masks = true;
            v.drawGraphics = static_cast<Mask*>(comp)->showMaskGraphic;
        }
    }
    // The root takes its node from the canvas scale; other objects are placed within their
    // parent's node.
    v.node = isRoot ? ScreenNode(v.canvas->scale())
                    : ChildNode(parent.node, layout, Vector2(go.transform().localScale()));
    v.rect = v.node.ScreenRect();
    fn(v);
    const auto& children = go.transform().children();
    if (children.empty()) return;
    UiVisit inner = v;
    // The mask narrows the clip for its children only; the callback above saw the object with the
    // clip it inherited.
    if (masks) inner.clip = v.clip.Intersect(v.rect);
    for (Transform* child : children) Visit(child->gameObject(), inner, false, fn);
}

}  // namespace

void VisitCanvas(Canvas& root, const std::function<void(const UiVisit&)>& fn) {
    UiVisit start;
    start.canvas = &root;
    start.clip =
        Rect(0.f, 0.f, static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    Visit(root.gameObject(), start, true, fn);
}

void VisitCanvases(const std::function<void(const UiVisit&)>& fn) {
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) VisitCanvas(*c, fn);
}

}  // namespace engine::ui
