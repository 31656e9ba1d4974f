/*
 * Draws immediate-mode labels, buttons, textures and boxes by appending items to the UI system's
 * draw list. Each call flips its rectangle from top-left to bottom-left coordinates and multiplies
 * its colours by GUI::color. Buttons keep no state of their own: they compare their rectangle with
 * the pointers and releases that the event system holds for the frame.
 */
#include "engine/ui/GUI.hpp"

#include "engine/core/Application.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

using ui::UiDrawList;

UiDrawList* List() {
    return ui::UiSystem::current ? &ui::UiSystem::current->drawList() : nullptr;
}

// Top-left GUI pixels to the draw list's bottom-left pixels.
Rect ToScreen(const Rect& r) {
    // On a screen 1080 high, a rectangle with y 10 and height 30 gets y 1080 - 10 - 30 = 1040, its
    // lower edge measured from the bottom.
    return {r.x, static_cast<float>(Screen::height) - r.y - r.height, r.width, r.height};
}

void AddLabel(UiDrawList& list, const Rect& screenRect, std::string_view text,
              const GUIStyle& style, ui::UiPart part) {
    ui::TextStyle base;
    base.fontSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : GUI::kDefaultFontSize);
    base.color = ui::Multiply(style.textColor, GUI::color);
    base.bold = style.bold;
    auto& it = list.AddText(screenRect, ui::ParseRichText(text, base, style.richText),
                            style.alignment, base.fontSize, list.screen());
    it.part = part;
    it.color = base.color;
    it.font = style.font;
    it.wrap = style.wordWrap;
    it.clipVertical = false;
}

}  // namespace

void GUI::Label(const Rect& r, std::string_view text, const GUIStyle& style) {
    UiDrawList* list = List();
    if (!list) return;
    const Rect s = ToScreen(r);
    if (style.background.a > 0.f) {
        list->AddRect(s, ui::Multiply(style.background, color), list->screen()).part =
            ui::UiPart::GuiLabel;
    }
    AddLabel(*list, s, text, style, ui::UiPart::GuiLabel);
}

bool GUI::Button(const Rect& r, std::string_view text, const GUIStyle& style) {
    UiDrawList* list = List();
    if (!list) return false;
    const Rect s = ToScreen(r);
    bool held = false, clicked = false;
    if (auto* es = ui::EventSystem::current) {
        // The pressed look follows where a held pointer is now, even if it went down elsewhere; a
        // click needs both ends inside.
        for (Vector2 p : es->heldPositions()) held = held || s.Contains(p);
        for (const auto& rel : es->releases())
            clicked = clicked || (s.Contains(rel.pressPosition) && s.Contains(rel.position));
    }
    Color bg = style.background;
    // Darkens the colour but keeps alpha, so the default 0.25 grey becomes 0.175.
    if (held) bg = {bg.r * 0.7f, bg.g * 0.7f, bg.b * 0.7f, bg.a};
    list->AddRect(s, ui::Multiply(bg, color), list->screen()).part = ui::UiPart::GuiButton;
    // Added after the background so that the text lies over it.
    AddLabel(*list, s, text, style, ui::UiPart::GuiButton);
    return clicked;
}

void GUI::DrawTexture(const Rect& r, std::string_view texturePath) {
    UiDrawList* list = List();
    if (!list) return;
    auto& it = list->AddRect(ToScreen(r), color, list->screen());
    it.part = ui::UiPart::GuiTexture;
    it.sprite = std::string(texturePath);
}

void GUI::Box(const Rect& r, Color fill) {
    UiDrawList* list = List();
    if (!list) return;
    list->AddRect(ToScreen(r), ui::Multiply(fill, color), list->screen()).part =
        ui::UiPart::GuiLabel;
}

}  // namespace engine
