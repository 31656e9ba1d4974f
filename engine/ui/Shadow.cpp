/*
 * Builds the shadow and outline copies of draw items already in the list. AddCopies asks the
 * virtual Offsets where the copies go, so Outline changes only the offsets and shares the rest.
 */
#include "engine/ui/Shadow.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(Shadow, engine::Behaviour)
LONGSHOT_COMPONENT(Outline, Shadow)

void Shadow::Reflect(TypeBuilder<Shadow>& t) {
    t.field("effectColor", &Shadow::effectColor)
        .field("effectDistance", &Shadow::effectDistance)
        .field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

std::vector<Vector2> Outline::Offsets() const {
    const Vector2 d = effectDistance;
    return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

void Shadow::AddCopies(std::vector<UiDrawItem>& items, size_t begin, Vector2 scale) const {
    if (begin >= items.size()) return;
    auto recolour = [&](Color c) {
        Color e = effectColor;
        // With effectColor alpha 0.5 and a graphic at alpha 0.5, the copy gets 0.25.
        if (useGraphicAlpha) e.a *= c.a;
        return e;
    };
    // Collected apart because inserting into items while reading it would shift the elements and
    // could move the storage. The originals end up after all copies, so they are drawn on top.
    std::vector<UiDrawItem> copies;
    for (Vector2 offset : Offsets()) {
        const Vector2 px = offset * scale;
        for (size_t i = begin; i < items.size(); ++i) {
            UiDrawItem copy = items[i];
            copy.rect.x += px.x;
            copy.rect.y += px.y;
            copy.color = recolour(copy.color);
            for (TextRun& r : copy.runs) r.color = recolour(r.color);
            copies.push_back(std::move(copy));
        }
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(begin),
                 std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
}

}  // namespace engine::ui
