/*
 * Registers both mask components and reflects the one setting they have; neither carries any
 * per-frame behaviour of its own.
 */
#include "engine/ui/RectMask2D.hpp"

#include "engine/core/Reflect.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(RectMask2D, engine::Behaviour)
LONGSHOT_COMPONENT(Mask, engine::Behaviour)

void Mask::Reflect(TypeBuilder<Mask>& t) {
    t.field("showMaskGraphic", &Mask::showMaskGraphic);
}

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

}  // namespace engine::ui
