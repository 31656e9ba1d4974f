/*
 * Implements the shared part of drawable UI elements: reflected fields, the type check, the screen
 * rectangle and the default hit test.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTree.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(Graphic, engine::Behaviour)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

Graphic* AsGraphic(Component* c) {
    static const TypeInfo& graphic = TypeOf<Graphic>();
    // The static_cast is valid because the type check comes first.
    return c && c->type().IsA(graphic) ? static_cast<Graphic*>(c) : nullptr;
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Rect Graphic::GetScreenRect() const {
    // Objects for which ScreenRectOf finds no rectangle get that of ScreenNode instead.
    return ScreenRectOf(gameObject()).value_or(ScreenNode(1.f).ScreenRect());
}

bool Graphic::Raycast(Vector2 p, const UiVisit& at) const {
    return at.rect.Contains(p) && at.clip.Contains(p);
}

}  // namespace engine::ui
