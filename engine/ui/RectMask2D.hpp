#pragma once
#include "engine/core/Component.hpp"

namespace engine::ui {

// Clips the drawing and the pointer hits of its children to its own rectangle.
class RectMask2D final : public Behaviour {
  public:
    static void Reflect(TypeBuilder<RectMask2D>& t);
};

// The same clipping by its rectangle (the sprite's shape is not used); with showMaskGraphic off
// its own graphic is not drawn, yet still takes taps.
class Mask final : public Behaviour {
  public:
    bool showMaskGraphic = true;
    static void Reflect(TypeBuilder<Mask>& t);
};

}  // namespace engine::ui
