#pragma once
// Text and image effects on the graphic of the same object: a shadow is one copy of it drawn
// behind, moved by effectDistance (canvas units) in effectColor; an outline is four such
// copies, one to each diagonal side.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine::ui {

struct UiDrawItem;

class Shadow : public Behaviour {
  public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vector2 effectDistance{1.f, -1.f};
    bool useGraphicAlpha = true;  // the copies fade with the graphic

    // The copies' offsets in canvas units.
    virtual std::vector<Vector2> Offsets() const { return {effectDistance}; }
    // Puts the copies of items[begin..] in front of them (drawn first, so behind).
    void AddCopies(std::vector<UiDrawItem>& items, size_t begin, Vector2 pixelsPerUnit) const;
    static void Reflect(TypeBuilder<Shadow>& t);
};

class Outline final : public Shadow {
  public:
    std::vector<Vector2> Offsets() const override;
    static void Reflect(TypeBuilder<Outline>&) {}
};

}  // namespace engine::ui
