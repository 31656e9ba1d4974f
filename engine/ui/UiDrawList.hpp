#pragma once
// What the UI draws this frame, in order (later items on top): the active canvases in draw order,
// then the immediate-mode labels of OnGUI. Plain data for the drawer, which turns it into Dear
// ImGui draw commands. Everything is in screen pixels with the origin at the bottom left (the
// drawer flips y: ImGui counts from the top); colours are final (tints and group alpha applied).
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/FillMethod.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class UiDrawKind { Rect, Text };
// What an item stands for: a widget's graphic, the parts of a slider that draws itself (one
// without fill and handle objects), or an immediate-mode label or button.
enum class UiPart { Graphic, SliderFill, SliderHandle, GuiLabel, GuiButton, GuiTexture };

struct UiFill {
    bool filled = false;  // false: the whole rectangle
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1.f;
    bool clockwise = true;
};

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Rect;
    UiPart part = UiPart::Graphic;
    Rect rect;  // where it goes
    Rect clip;  // draw only inside this (masks); the whole screen when nothing clips
    Color color;
    const GameObject* source = nullptr;  // the widget's object (null for OnGUI)

    // Rect: a sprite (content path of a texture, empty for a plain colour) and its fill.
    std::string sprite;
    bool preserveAspect = false;
    bool rounded = false;  // slider handles: a disc rather than a square
    UiFill fill;

    // Text: runs with pixel sizes and final colours, laid out in rect by alignment.
    std::vector<TextRun> runs;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float fontSize = 14.f;  // pixels, the base size (runs carry their own)
    std::string font;       // content path of a font, empty for the default one
    bool wrap = true;       // wrap lines at the rect's width
    bool clipVertical = false;
    float lineSpacing = 1.f;
    bool bestFit = false;  // shrink (never below minSize) or grow (to maxSize) to fit
    float minSize = 10.f, maxSize = 40.f;
};

struct UiDrawList {
    int screenWidth = 0, screenHeight = 0;
    std::vector<UiDrawItem> items;

    void Clear(int width, int height) {
        screenWidth = width;
        screenHeight = height;
        items.clear();
    }
    Rect screen() const {
        return {0.f, 0.f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    }
    UiDrawItem& AddRect(const Rect& r, Color c, const Rect& clip) {
        UiDrawItem& it = items.emplace_back();
        it.kind = UiDrawKind::Rect;
        it.rect = r;
        it.color = c;
        it.clip = clip;
        return it;
    }
    UiDrawItem& AddText(const Rect& r, std::vector<TextRun> runs, TextAnchor a, float size,
                        const Rect& clip) {
        UiDrawItem& it = items.emplace_back();
        it.kind = UiDrawKind::Text;
        it.rect = r;
        it.runs = std::move(runs);
        it.alignment = a;
        it.fontSize = size;
        it.clip = clip;
        return it;
    }
};

// ---- geometry for the drawer ----

// A bar fill (Horizontal or Vertical): the part of the rectangle shown and its texture
// coordinates (0..1, v from the bottom).
struct UiQuad {
    Rect rect;
    Vector2 uvMin{0.f, 0.f}, uvMax{1.f, 1.f};
};
UiQuad BarFill(const Rect& r, FillMethod method, int origin, float amount);
// A clock fill (Radial90/180/360) as a convex-per-sector fan: point 0 is the centre of the fan,
// the rest run along the rectangle's border from the start angle through the swept one. Draw
// triangles (0, i, i + 1). Empty when nothing shows.
std::vector<Vector2> RadialFillFan(const Rect& r, FillMethod method, int origin, float amount,
                                   bool clockwise);
// Bottom-left pixels to ImGui's top-left pixels.
inline Vector2 ToTopLeft(Vector2 p, int screenHeight) {
    return {p.x, static_cast<float>(screenHeight) - p.y};
}

}  // namespace engine::ui
