/*
 * Turns a string and its style into styled runs and hands them to the draw list in pixels. runs()
 * parses through ParseRichText and caches the result in mutable members, so const callers share
 * it. shownText joins those runs back into plain text, while AppendDraw scales and tints a copy of
 * them each time it is called.
 */
#include "engine/ui/Text.hpp"

#include <cmath>

#include "engine/core/Reflect.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiEnums.hpp"
#include "engine/ui/UiTree.hpp"

LONGSHOT_ENUM(engine::ui::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")
LONGSHOT_ENUM(engine::ui::HorizontalWrapMode, "Wrap", "Overflow")
LONGSHOT_ENUM(engine::ui::VerticalWrapMode, "Truncate", "Overflow")

namespace engine::ui {

LONGSHOT_COMPONENT(Text, Graphic)

void Text::Reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("lineSpacing", &Text::lineSpacing)
        .field("supportRichText", &Text::supportRichText)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .field("resizeTextMinSize", &Text::resizeTextMinSize)
        .field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

TextStyle Text::Style() const {
    TextStyle s;
    s.fontSize = static_cast<float>(fontSize);
    s.color = color;
    // BoldAndItalic sets both flags, as the style has no combined value.
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    return s;
}

const std::vector<TextRun>& Text::runs() const {
    const TextStyle s = Style();
    // parsed_ forces the first parse, when the cached fields hold only their defaults. Any further
    // input to the parse, such as a new field set in Style(), must be compared here too, or a
    // change to it would leave old runs showing.
    const bool same = parsed_ && parsedText_ == text && parsedRich_ == supportRichText &&
                      parsedStyle_.fontSize == s.fontSize && parsedStyle_.color == s.color &&
                      parsedStyle_.bold == s.bold && parsedStyle_.italic == s.italic;
    if (!same) {
        runs_ = ParseRichText(text, s, supportRichText);
        parsedText_ = text;
        parsedStyle_ = s;
        parsedRich_ = supportRichText;
        parsed_ = true;
    }
    // The reference is to the cache, so a later call that parses again replaces what it refers to.
    return runs_;
}

std::string Text::shownText() const {
    std::string out;
    for (const TextRun& r : runs()) {
        if (r.newLine) out += '\n';
        out += r.text;
    }
    return out;
}

void Text::AppendDraw(UiDrawList& list, const UiVisit& at) const {
    // Text follows the vertical scale (a squashed label keeps readable glyph widths).
    const float px = std::fabs(at.node.scale.y);
    // A copy, because the cache must stay in canvas units and untinted; scaling it in place would
    // compound on every draw. The absolute scale keeps sizes positive when the text is flipped:
    // size 14 at scale -2 becomes 28.
    std::vector<TextRun> drawn = runs();
    for (TextRun& r : drawn) {
        r.fontSize *= px;
        r.color = Multiply(r.color, tint());
        r.color.a *= at.alpha;
    }
    UiDrawItem& it = list.AddText(at.rect, std::move(drawn), alignment,
                                  static_cast<float>(fontSize) * px, at.clip);
    it.color = drawColor(at.alpha);
    it.source = at.object;
    it.font = font;
    it.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    it.clipVertical = verticalOverflow == VerticalWrapMode::Truncate;
    it.lineSpacing = lineSpacing;
    it.bestFit = resizeTextForBestFit;
    // The best-fit limits are scaled like the font size, so 10 and 40 at scale 2 become 20 and 80
    // pixels.
    it.minSize = static_cast<float>(resizeTextMinSize) * px;
    it.maxSize = static_cast<float>(resizeTextMaxSize) * px;
}

}  // namespace engine::ui
