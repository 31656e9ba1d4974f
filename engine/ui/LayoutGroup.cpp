/*
 * Places a panel's children by overwriting their anchors and positions on each ArrangeAll pass.
 * Groups join a shared static list when enabled and leave it when disabled or destroyed.
 * ArrangeAll sorts them by depth, lets an enabled ContentSizeFitter size the panel, then calls
 * Arrange. Arrange works from the panel's resolved size, which depends on its ancestors, so
 * parents must be placed before the groups inside them.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEnums.hpp"

LONGSHOT_ENUM(engine::ui::GridConstraint, "Flexible", "FixedColumnCount", "FixedRowCount")

namespace engine::ui {

namespace {
// The comma expression performs the assignment during static initialization; the constant itself
// only ends up true.
const bool kNamed = (RecordOf<RectOffset>().name = "RectOffset", true);
}

LONGSHOT_COMPONENT(LayoutGroup, engine::Behaviour)
LONGSHOT_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
LONGSHOT_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
LONGSHOT_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
LONGSHOT_COMPONENT(GridLayoutGroup, LayoutGroup)

namespace {
// Function-local, so the list is built on first use whatever the order of static initialization.
// The pointers are not owned: a group must take itself out before it dies.
std::vector<LayoutGroup*>& Live() {
    static std::vector<LayoutGroup*> list;
    return list;
}
}  // namespace

void RectOffset::Reflect(RecordBuilder<RectOffset>& b) {
    b.field("left", &RectOffset::left)
        .field("right", &RectOffset::right)
        .field("top", &RectOffset::top)
        .field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& t) {
    t.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

// Removes the group even if OnDisable did not run, so no dangling pointer stays in the list.
// Removing an absent group does nothing.
LayoutGroup::~LayoutGroup() {
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void LayoutGroup::OnEnable() {
    auto& l = Live();
    // A repeated enable must not add a second entry, or the group would be arranged twice in a
    // pass.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void LayoutGroup::OnDisable() {
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void LayoutGroup::ArrangeAll() {
    if (Live().empty()) return;
    std::vector<std::pair<int, LayoutGroup*>> groups;
    for (LayoutGroup* g : Live()) {
        // Depth is the number of ancestors: 0 for a scene root, 2 for its grandchild.
        int depth = 0;
        for (const Transform* t = g->transform().parent(); t; t = t->parent()) ++depth;
        groups.emplace_back(depth, g);
    }
    // The stable sort keeps groups of equal depth in the order they were enabled.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : groups) {
        if (!g->isActiveAndEnabled()) continue;
        // The fitter goes first because Arrange aligns the children within the panel's final size.
        if (auto* fit = g->GetComponent<ContentSizeFitter>(); fit && fit->enabled()) fit->Fit();
        g->Arrange();
    }
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        // An inactive child is left out altogether, so it takes neither space nor a gap.
        if (!child->gameObject().activeSelf()) continue;
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Vector2 LayoutGroup::OwnSize() const {
    // Resolved anew from the whole parent chain, so it includes what this pass has already done to
    // the ancestors. Zero when there is no layout node.
    auto node = LayoutNodeOf(gameObject());
    return node ? node->local.size() : Vector2(0.f);
}

void LayoutGroup::Place(RectTransform& child, float x, float y) {
    // With both anchors on one point the distance between them is zero, which makes sizeDelta the
    // child's full size.
    child.anchorMin = child.anchorMax = {0.f, 1.f};
    const Vector2 size = child.sizeDelta;
    // Converts a top-left corner with y down to a pivot position with y up. A 100 by 40 child with
    // a centred pivot, placed at (10, 20), gets (60, -40).
    child.anchoredPosition = {x + size.x * child.pivot.x, -(y + size.y * (1.f - child.pivot.y))};
}

// ---- rows and columns ----

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    const auto children = Children();
    // Indices into Vector2, so one loop serves rows and columns: sizes add up along main, and the
    // largest counts across it.
    const int main = vertical() ? 1 : 0, cross = 1 - main;
    Vector2 size{0.f};
    for (RectTransform* c : children) {
        size[main] += c->sizeDelta[main];
        size[cross] = std::max(size[cross], c->sizeDelta[cross]);
    }
    // Gaps lie only between children: three of 50 with spacing 10 need 170. With no children the
    // result is the padding alone.
    if (!children.empty()) size[main] += spacing * static_cast<float>(children.size() - 1);
    return size + Vector2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    const auto children = Children();
    const Vector2 own = OwnSize();
    const Vector2 inner = own - Vector2(padding.left + padding.right, padding.top + padding.bottom);
    // Takes the padding off again to leave the children's own extent, comparable with inner.
    const Vector2 needed =
        PreferredSize() - Vector2(padding.left + padding.right, padding.top + padding.bottom);
    // Alignment as fractions from the top left: 0 start, 0.5 middle, 1 end.
    const float fx = HorizontalFraction(childAlignment);
    // Flipped because positions here run downwards from the top.
    const float fy = 1.f - VerticalFraction(childAlignment);
    // The spare room is shared out by the fraction: inner width 300, needed 200, left padding 10
    // and fraction 0.5 start the row at 60. If the children need more than there is, the spare
    // room is negative and a centred row overflows both ends equally.
    float along = vertical() ? padding.top + (inner.y - needed.y) * fy
                             : padding.left + (inner.x - needed.x) * fx;
    for (RectTransform* c : children) {
        const Vector2 s = c->sizeDelta;
        if (vertical()) {
            // Across the main axis each child is aligned by its own size, not by the widest one's.
            Place(*c, padding.left + (inner.x - s.x) * fx, along);
            along += s.y + spacing;
        } else {
            Place(*c, along, padding.top + (inner.y - s.y) * fy);
            along += s.x + spacing;
        }
    }
}

// ---- grid ----

int GridLayoutGroup::columns() const {
    const int n = static_cast<int>(Children().size());
    // Keeps the divisor below at 1 or more when the count is zero or negative.
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return count;
        case GridConstraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows give 3 columns. An empty grid still reports one
            // column, since callers divide by the result.
            return std::max(1, (n + count - 1) / count);
        case GridConstraint::Flexible:
            break;
    }
    const float inner = OwnSize().x - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // The last cell has no gap after it, so one spacing is added before dividing: width 320, cells
    // of 100 and spacing 10 give 330 / 110 = 3 columns. A panel narrower than a cell, or a step
    // that is not positive, gives one.
    return std::max(1, step > 0.f ? static_cast<int>(std::floor((inner + spacing.x) / step)) : 1);
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(Children().size());
    // Only occupied columns count: 3 children under a fixed count of 5 are 3 cells wide. An empty
    // grid is one cell wide and zero rows high, plus padding.
    const int cols = std::min(columns(), std::max(n, 1));
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    auto extent = [](int count, float cell, float gap) {
        return count == 0 ? 0.f
                          : cell * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    };
    return {extent(cols, cellSize.x, spacing.x) + padding.left + padding.right,
            extent(rows, cellSize.y, spacing.y) + padding.top + padding.bottom};
}

void GridLayoutGroup::Arrange() {
    const auto children = Children();
    const int cols = columns();
    const Vector2 own = OwnSize();
    const Vector2 pad{padding.left + padding.right, padding.top + padding.bottom};
    const Vector2 block = PreferredSize() - pad;
    const float x0 = padding.left + (own.x - pad.x - block.x) * HorizontalFraction(childAlignment);
    const float y0 =
        padding.top + (own.y - pad.y - block.y) * (1.f - VerticalFraction(childAlignment));
    for (size_t i = 0; i < children.size(); ++i) {
        // With 3 columns, index 4 lands in column 1 of row 1, both counted from 0.
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        // Unlike rows and columns, the grid overwrites the child's size. This must precede Place,
        // which reads sizeDelta to find the pivot.
        children[i]->sizeDelta = cellSize;
        Place(*children[i], x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y));
    }
}

}  // namespace engine::ui
