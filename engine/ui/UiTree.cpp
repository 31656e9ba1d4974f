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
    if (!go.activeInHierarchy()) return;
    UiVisit v = parent;
    v.object = &go;
    v.node = isRoot ? ScreenNode(v.canvas->scale())
                    : ChildNode(parent.node, go.GetComponent<RectTransform>(),
                                Vector2(go.transform().localScale()));
    v.rect = v.node.ScreenRect();
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            v.alpha = g->alpha;
            v.blocksRaycasts = g->blocksRaycasts;
            v.interactable = g->interactable;
        } else {
            v.alpha *= g->alpha;
            v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
            v.interactable = v.interactable && g->interactable;
        }
    }
    fn(v);
    UiVisit inner = v;
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled())
        inner.clip = v.clip.Intersect(v.rect);
    for (Transform* child : go.transform().children()) Visit(child->gameObject(), inner, false, fn);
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
