/*
 * Writes the preferred size of the layout group on the same object into the RectTransform's size
 * delta, for each axis set to PreferredSize. Without an enabled group or a RectTransform it
 * changes nothing.
 */
#include "engine/ui/ContentSizeFitter.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"

LONGSHOT_ENUM(engine::ui::FitMode, "Unconstrained", "PreferredSize")

namespace engine::ui {

LONGSHOT_COMPONENT(ContentSizeFitter, engine::Behaviour)

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit() {
    auto* group = GetComponent<LayoutGroup>();
    auto* rt = GetComponent<RectTransform>();
    if (!group || !group->enabled() || !rt) return;
    const Vector2 want = group->PreferredSize();
    // The screen size stands in when there is no parent or the parent has no layout node.
    Vector2 parentSize{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (Transform* parent = transform().parent())
        if (auto node = LayoutNodeOf(parent->gameObject())) parentSize = node->local.size();
    const FitMode modes[2] = {horizontalFit, verticalFit};
    // Example: a wanted width of 300 with anchors 0.25 to 0.75 in a parent 400 wide already spans
    // 200, so the delta becomes 100.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] != FitMode::PreferredSize) continue;
        // The anchors already span part of the parent; the size delta makes up the rest.
        rt->sizeDelta[axis] =
            want[axis] - (rt->anchorMax[axis] - rt->anchorMin[axis]) * parentSize[axis];
    }
}

}  // namespace engine::ui
