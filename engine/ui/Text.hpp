#pragma once
// A text element. With supportRichText, <size=N>, <color=...>, <b> and <i> tags shape runs
// (sizes in canvas units like fontSize). The drawer lays the runs out in the rectangle.
#include <string>
#include <vector>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text final : public Graphic {
  public:
    Text() { color = Color(50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f); }

    std::string text;
    std::string font;  // content path; empty for the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The runs in canvas units with the text's own colour (tint not applied). Parsed again
    // only when the text or its style changed.
    const std::vector<TextRun>& runs() const;
    // The text as shown, without tags.
    std::string shownText() const;

    void AppendDraw(UiDrawList& list, const UiVisit& at) const override;
    static void Reflect(TypeBuilder<Text>& t);

  private:
    TextStyle Style() const;
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable TextStyle parsedStyle_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};

}  // namespace engine::ui
