/*
 * Works out how large canvas units are on the current screen and which canvases are drawn, in
 * which order. Canvases enter a shared static list when enabled and leave it when disabled or
 * destroyed; RootCanvasesInDrawOrder filters and sorts a copy of that list. Scale and size are
 * computed from Screen on every call, so a resized window needs no notification.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/UiEnums.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(Canvas, engine::Behaviour)

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder)
        .field("uiScaleMode", &Canvas::uiScaleMode)
        .field("scaleFactor", &Canvas::scaleFactor)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

// The list holds raw pointers, so an entry must not outlive its canvas, even if OnDisable did not
// run first.
Canvas::~Canvas() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Canvas*>& Canvas::Enabled() {
    static std::vector<Canvas*> list;
    return list;
}

void Canvas::OnEnable() {
    auto& list = Enabled();
    // The search keeps a canvas from being listed, and so returned, twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Canvas::ScaleFor(CanvasScaleMode mode, float factor, Vector2 reference, ScreenMatchMode match,
                       float blend, Vector2 screen) {
    // Falling back to 1 keeps the result positive, which sizeInUnits relies on when it divides by
    // it.
    if (mode == CanvasScaleMode::ConstantPixelSize) return factor > 0.f ? factor : 1.f;
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    const float sx = screen.x / reference.x, sy = screen.y / reference.y;
    switch (match) {
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area visible. For 800x600 on a 1600x900
            // screen the ratios are 2 and 1.5: Expand picks 1.5, and Shrink below picks 2, leaving
            // only 450 units of height.
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float w = Mathf::Clamp01(blend);
    // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at w = 0.5 give
    // 1, where a plain average would give 1.25.
    return std::exp2(Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), w));
}

float Canvas::scale() const {
    return ScaleFor(uiScaleMode, scaleFactor, referenceResolution, screenMatchMode,
                    matchWidthOrHeight,
                    {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
}

Vector2 Canvas::sizeInUnits() const {
    const float s = scale();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

bool Canvas::isRootCanvas() const {
    // Any ancestor canvas counts; whether it is enabled is not asked.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Enabled()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        const Scene* s = c->gameObject().scene();
        // A canvas without a scene is kept; only one whose scene is not running is skipped.
        if (s && !s->runs()) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace engine::ui
