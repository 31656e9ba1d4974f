#pragma once
// The splash picture's fade through black, driven by its state machine: the "fadeout" trigger
// brings the picture out of black, "fadein" takes it back to black. The picture's colour eases
// between black and white (untinted) over `fadeSeconds`.
#include "engine/core/Component.hpp"

class SplashFade : public engine::Behaviour {
  public:
    float fadeSeconds = 0.8f;
    float shown = 0.f;  // 0 black, 1 the picture as it is

    void Update() override;
    static void Reflect(engine::TypeBuilder<SplashFade>& t);
};
