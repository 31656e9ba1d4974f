#include "engine/ui/RectMask2D.hpp"

#include "engine/core/Reflect.hpp"

namespace engine::ui {

LONGSHOT_COMPONENT(RectMask2D, engine::Behaviour)

void RectMask2D::Reflect(TypeBuilder<RectMask2D>&) {}

}  // namespace engine::ui
