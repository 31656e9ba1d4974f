#pragma once
// Something a canvas draws and the pointer can hit: the base of Text and Image. Its colour is
// multiplied by a tint that a selectable (button, slider, toggle) sets for its pressed and
// disabled looks, and by the alpha of enclosing canvas groups.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"

namespace engine::ui {

class RectTransform;
struct UiDrawList;
struct UiVisit;

inline Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // color x tint, with alpha multiplied by the canvas groups' alpha.
    Color drawColor(float groupAlpha) const {
        Color c = Multiply(color, tint_);
        c.a *= groupAlpha;
        return c;
    }

    RectTransform* rectTransform() const;
    Rect GetScreenRect() const;

    // Appends this graphic's draw items for its place in the tree.
    virtual void AppendDraw(UiDrawList& list, const UiVisit& at) const = 0;
    // Whether a screen point hits it (inside its rectangle and the masks' clip).
    virtual bool Raycast(Vector2 screenPoint, const UiVisit& at) const;

    static void Reflect(TypeBuilder<Graphic>& t);

  private:
    Color tint_ = Color::white();
};

// The component as a graphic, or null (a type check rather than a cast: the UI asks this of
// every component of every canvas object each frame).
Graphic* AsGraphic(Component* c);

}  // namespace engine::ui
