/*
 * Builds the frame's UI draw list by walking the visible canvases and letting graphics, sliders
 * and shadows add their items. Layout groups are arranged earlier, after LateUpdate, so the walk
 * reads settled positions.
 */
#include "engine/ui/UiSystem.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiTree.hpp"

namespace engine::ui {

UiSystem::UiSystem() {
    order = 900;  // after the world's own render passes
    current = this;
}

UiSystem::~UiSystem() {
    // A newer system may have taken over current; destroying an older one must not clear it.
    if (current == this) current = nullptr;
}

void UiSystem::OnAfterLateUpdate() {
    LayoutGroup::ArrangeAll();
}

void UiSystem::CollectCanvases() {
    // Interactability can change without the widget hearing of it (a canvas group): refresh.
    for (Selectable* s : Selectable::allSelectables()) s->ApplyTint();
    list_.Clear(Screen::width, Screen::height);
    static const TypeInfo& kShadow = TypeOf<Shadow>();
    VisitCanvases([&](const UiVisit& v) {
        // An index, not a pointer, because the list grows while parts are appended. Shadows wait
        // for a second pass so that they copy all of this object's items, whatever the component
        // order.
        const size_t begin = list_.items.size();
        bool effects = false;
        for (const auto& c : v.object->components()) {
            if (!c->enabled()) continue;
            if (Graphic* g = AsGraphic(c.get())) {
                if (v.drawGraphics) g->AppendDraw(list_, v);
            } else if (c->type().IsA(kShadow))
                effects = true;
            else if (&c->type() == &TypeOf<Slider>())
                static_cast<Slider*>(c.get())->AppendParts(list_, v);
        }
        if (!effects) return;
        for (const auto& c : v.object->components())
            if (c->enabled() && c->type().IsA(kShadow))
                static_cast<Shadow*>(c.get())->AddCopies(list_.items, begin, v.node.scale);
    });
}

}  // namespace engine::ui
