#pragma once
// A screen-space overlay canvas: the root of a tree of UI objects drawn over the world cameras.
// It scales to the screen like the usual canvas scaler: a constant pixel size, or a reference
// resolution matched by width, by height or a blend of both (logarithmic, so 0.5 between a
// wide and a tall screen is fair to both). Canvases draw in ascending sortingOrder; a canvas
// inside another canvas is part of its parent's tree.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"

namespace engine::ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
  public:
    ~Canvas() override;

    int sortingOrder = 0;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;  // ConstantPixelSize
    Vector2 referenceResolution{800.f, 600.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // 0 width, 1 height

    // Pixels per canvas unit on the current screen (Screen::width x Screen::height).
    float scale() const;
    static float ScaleFor(CanvasScaleMode mode, float scaleFactor, Vector2 reference,
                          ScreenMatchMode match, float matchWidthOrHeight, Vector2 screen);
    // The canvas rectangle in canvas units (origin bottom left).
    Vector2 sizeInUnits() const;
    bool isRootCanvas() const;

    // Enabled canvases on active objects that are not inside another canvas, in draw order
    // (ascending sortingOrder; equal orders keep the order they were enabled in).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Canvas>& t);

  private:
    static std::vector<Canvas*>& Enabled();
};

}  // namespace engine::ui
