#pragma once
// Immediate-mode labels and buttons for OnGUI. Rectangles are screen pixels from the top left,
// as OnGUI code writes them; what they draw goes to the UI draw list after the canvases.
// Outside a running UI system the calls draw nothing and buttons are never clicked.
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/ui/Rect.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {

struct GUIStyle {
    int fontSize = 0;  // 0: the default size
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    bool richText = true;
    bool bold = false;
    std::string font;                   // content path; empty for the default font
    Color background = Color::clear();  // drawn under the text when not clear

    static GUIStyle Label() { return {}; }
    static GUIStyle Button() {
        GUIStyle s;
        s.alignment = TextAnchor::MiddleCenter;
        s.background = Color(0.25f, 0.25f, 0.25f, 0.85f);
        return s;
    }
};

struct GUI {
    static constexpr int kDefaultFontSize = 14;
    // Multiplies the colour of everything drawn while it is set; OnGUI code sets and
    // restores it.
    static inline Color color = Color::white();

    static void Label(const Rect& r, std::string_view text, const GUIStyle& style = GUIStyle());
    // Draws a button; true in the frame a pointer that went down inside it is let go inside it.
    static bool Button(const Rect& r, std::string_view text,
                       const GUIStyle& style = GUIStyle::Button());
    static void DrawTexture(const Rect& r, std::string_view texturePath);
    static void Box(const Rect& r, Color fill);
};

}  // namespace engine
