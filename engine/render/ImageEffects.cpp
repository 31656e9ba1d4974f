/*
 * Turns the settings of image effect components into ImageEffect values, the plain form the render
 * backend's header declares. Each Effect call builds a new value from the current fields, so edits
 * show up in the next one, and Reflect exposes the same fields to content by name.
 */
#include "engine/render/ImageEffects.hpp"

#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT_NAMED(engine::CameraImageEffect, engine::Behaviour, "CameraImageEffect")
LONGSHOT_COMPONENT_NAMED(engine::ColorTintEffect, engine::CameraImageEffect, "ColorTintEffect")
LONGSHOT_COMPONENT_NAMED(engine::FocusBlurEffect, engine::CameraImageEffect, "FocusBlurEffect")

namespace engine {

CameraImageEffect::~CameraImageEffect() = default;
ColorTintEffect::~ColorTintEffect() = default;
FocusBlurEffect::~FocusBlurEffect() = default;

ImageEffect ColorTintEffect::Effect() const {
    ImageEffect e;
    // The kind tells a reader which fields count; the blur fields keep their defaults here.
    e.kind = ImageEffect::Kind::ColorTint;
    e.color = {color.r, color.g, color.b, color.a};
    e.add = {add.r, add.g, add.b, add.a};
    e.saturation = saturation;
    return e;
}

void ColorTintEffect::Reflect(TypeBuilder<ColorTintEffect>& t) {
    t.field("color", &ColorTintEffect::color)
        .field("saturation", &ColorTintEffect::saturation)
        .field("add", &ColorTintEffect::add);
}

ImageEffect FocusBlurEffect::Effect() const {
    ImageEffect e;
    // Only the blur settings are filled in; they are passed on unchecked, in the units the header
    // gives.
    e.kind = ImageEffect::Kind::FocusBlur;
    e.blurRadius = blurRadius;
    e.focusRadius = focusRadius;
    e.focusFalloff = focusFalloff;
    return e;
}

void FocusBlurEffect::Reflect(TypeBuilder<FocusBlurEffect>& t) {
    t.field("blurRadius", &FocusBlurEffect::blurRadius)
        .field("focusRadius", &FocusBlurEffect::focusRadius)
        .field("focusFalloff", &FocusBlurEffect::focusFalloff);
}

}  // namespace engine
