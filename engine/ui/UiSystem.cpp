#include "engine/ui/UiSystem.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiTree.hpp"

namespace engine::ui {

UiSystem::UiSystem() {
    order = 900;  // after the world's own render passes
    current = this;
}

UiSystem::~UiSystem() {
    if (current == this) current = nullptr;
}

void UiSystem::OnAfterLateUpdate() {
    LayoutGroup::ArrangeAll();
}

void UiSystem::CollectCanvases() {
    // Interactability can change without the widget hearing of it (a canvas group): refresh.
    for (Selectable* s : Selectable::allSelectables()) s->ApplyTint();
    list_.Clear(Screen::width, Screen::height);
    VisitCanvases([&](const UiVisit& v) {
        for (const auto& c : v.object->components()) {
            if (!c->enabled()) continue;
            if (Graphic* g = AsGraphic(c.get()))
                g->AppendDraw(list_, v);
            else if (&c->type() == &TypeOf<Slider>())
                static_cast<Slider*>(c.get())->AppendParts(list_, v);
        }
    });
}

}  // namespace engine::ui
