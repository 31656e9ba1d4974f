#pragma once
// Camera image effects: put them on a camera's object; each enabled one filters that camera's
// picture after it is drawn, in component order.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/RenderBackend.hpp"

namespace engine {

class CameraImageEffect : public Behaviour {
  public:
    ~CameraImageEffect() override;
    virtual ImageEffect Effect() const = 0;
};

// Colour filter (the infrared look): saturation first, then multiply by color, then add.
class ColorTintEffect : public CameraImageEffect {
  public:
    ~ColorTintEffect() override;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float saturation = 1.0f;
    Color add{0.0f, 0.0f, 0.0f, 0.0f};
    ImageEffect Effect() const override;
    static void Reflect(TypeBuilder<ColorTintEffect>& t);
};

// Blurs the picture away from a sharp centre circle (the bullet camera's focus).
class FocusBlurEffect : public CameraImageEffect {
  public:
    ~FocusBlurEffect() override;
    float blurRadius = 6.0f;     // pixels at full blur
    float focusRadius = 0.15f;   // sharp circle, fraction of the view height
    float focusFalloff = 0.35f;  // width of the blend into the blur
    ImageEffect Effect() const override;
    static void Reflect(TypeBuilder<FocusBlurEffect>& t);
};

}  // namespace engine
