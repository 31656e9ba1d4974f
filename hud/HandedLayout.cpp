#include "hud/HandedLayout.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kits/touch/TouchControl.hpp"
#include "state/LookSettings.hpp"

LONGSHOT_COMPONENT(HandedLayout, engine::Behaviour)

namespace {

// Mirrors a layout about the vertical middle of its parent: the anchors swap sides, the pivot
// turns round and the offset from the anchor changes sign. Twice gives the layout back.
template <typename Layout>
void MirrorAnchors(Layout& r) {
    const float lo = r.anchorMin.x;
    r.anchorMin.x = 1.f - r.anchorMax.x;
    r.anchorMax.x = 1.f - lo;
    r.pivot.x = 1.f - r.pivot.x;
}

}  // namespace

void HandedLayout::Reflect(engine::TypeBuilder<HandedLayout>& t) {
    t.field("rig", &HandedLayout::rig)
        .field("mirrored", &HandedLayout::mirrored)
        .field("keepSides", &HandedLayout::keepSides);
}

void HandedLayout::Start() {
    // The saved setting, as the settings panel left it.
    look::Reload();
    Apply(look::Current().leftHanded);
}

void HandedLayout::Update() {
    if (look::Current().leftHanded != mirroredNow_) Apply(look::Current().leftHanded);
}

void HandedLayout::Apply(bool leftHanded) {
    if (leftHanded == mirroredNow_) return;
    mirroredNow_ = leftHanded;
    if (rig)
        for (kits::TouchControl* c : rig->GetComponentsInChildren<kits::TouchControl>(true)) {
            MirrorAnchors(c->rect);
            c->rect.position.x = -c->rect.position.x;
        }
    for (size_t i = 0; i + 1 < keepSides.size(); i += 2) {
        auto* a = keepSides[i] ? keepSides[i]->GetComponent<kits::TouchControl>() : nullptr;
        auto* b = keepSides[i + 1] ? keepSides[i + 1]->GetComponent<kits::TouchControl>() : nullptr;
        if (a && b) std::swap(a->rect, b->rect);
    }
    for (const auto& o : mirrored) {
        if (!o) continue;
        if (auto* rt = o->GetComponent<engine::ui::RectTransform>()) {
            MirrorAnchors(*rt);
            rt->anchoredPosition.x = -rt->anchoredPosition.x;
        }
    }
}
