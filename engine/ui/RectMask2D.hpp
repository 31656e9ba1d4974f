#pragma once
#include "engine/core/Component.hpp"

namespace engine::ui {

// Clips the drawing and the pointer hits of its children to its own rectangle.
class RectMask2D final : public Behaviour {
  public:
    static void Reflect(TypeBuilder<RectMask2D>& t);
};

}  // namespace engine::ui
