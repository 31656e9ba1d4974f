#pragma once
// Content names of the UI enums (included by the .cpp files that read them).
#include "engine/core/Reflect.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/TextAnchor.hpp"

LONGSHOT_ENUM(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
LONGSHOT_ENUM(engine::ui::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
LONGSHOT_ENUM(engine::ui::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")
