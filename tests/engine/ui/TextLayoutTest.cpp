// Laying text items out in their rectangles (with the half-size-per-character stand-in font).
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/ui/UiTextLayout.hpp"

using namespace engine;
using namespace engine::ui;
using uitest::ExpectRect;

namespace {

// Builds the item by hand, without a canvas. The same size goes to the item and to the parser's
// base style, so untagged runs match the item's own size.
UiDrawItem Item(std::string_view text, Rect rect, TextAnchor a, float size = 20.f) {
    UiDrawItem it;
    it.kind = UiDrawKind::Text;
    it.rect = rect;
    it.alignment = a;
    it.fontSize = size;
    TextStyle base;
    base.fontSize = size;
    it.runs = ParseRichText(text, base);
    return it;
}

TextLayout Lay(const UiDrawItem& it) {
    return LayoutText(it, ApproximateTextWidth);
}

TEST(TextLayout, AnchorsPlaceALineInItsRectangle) {
    struct Case {
        TextAnchor anchor;
        Vector2 at;  // bottom left of "ABCD" (40 x 20) in a 200 x 100 rectangle at (10, 10)
    };
    // The rectangle spans x 10 to 210 and y 10 to 110. An upper line has its bottom at 110 - 20 =
    // 90, a middle one at 10 + (100 - 20) / 2 = 50, and a right-aligned one starts at 210 - 40 =
    // 170.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {10, 90}},   {TextAnchor::MiddleCenter, {90, 50}},
        {TextAnchor::LowerRight, {170, 10}}, {TextAnchor::MiddleLeft, {10, 50}},
        {TextAnchor::UpperCenter, {90, 90}},
    };
    for (const Case& c : cases) {
        TextLayout l = Lay(Item("ABCD", {10, 10, 200, 100}, c.anchor));
        ASSERT_EQ(l.runs.size(), 1u);
        ExpectRect(l.runs[0].box, Rect(c.at.x, c.at.y, 40, 20),
                   "anchor " + std::to_string(static_cast<int>(c.anchor)));
    }
}

TEST(TextLayout, WrapsAtSpacesAndKeepsBreaks) {
    UiDrawItem it = Item("aaaa bbbb cccc", {0, 0, 50, 100}, TextAnchor::UpperLeft, 10);
    TextLayout l = Lay(it);
    EXPECT_EQ(l.lines, 2);
    ASSERT_EQ(l.runs.size(), 2u);
    // Each character is 5 wide, so two words take 45 of the 50 and the third would not fit. The
    // space at the wrap stays with the first line.
    EXPECT_EQ(l.runs[0].text, "aaaa bbbb ");
    EXPECT_EQ(l.runs[1].text, "cccc");
    EXPECT_FLOAT_EQ(l.runs[1].box.y, 80.f);
    it.wrap = false;
    EXPECT_EQ(Lay(it).lines, 1);
    EXPECT_EQ(Lay(Item("250 M.\n+50", {0, 0, 500, 100}, TextAnchor::UpperLeft)).lines, 2);
}

TEST(TextLayout, SizeTaggedRunsShareTheirLinesBottom) {
    TextLayout l = Lay(Item("<size=40>250</size> M.", {0, 0, 400, 100}, TextAnchor::LowerLeft));
    ASSERT_EQ(l.runs.size(), 2u);
    ExpectRect(l.runs[0].box, Rect(0, 0, 60, 40), "the big number");
    // It starts where the three size 40 characters end, 3 x 20 = 60, and rests on the same bottom
    // despite being half as tall.
    ExpectRect(l.runs[1].box, Rect(60, 0, 30, 20), "the unit after it");
}

TEST(TextLayout, BestFitAndTruncation) {
    UiDrawItem it = Item("abcdefghijabcdefghij", {0, 0, 100, 40}, TextAnchor::UpperLeft);
    it.wrap = false;
    it.bestFit = true;
    it.minSize = 5;
    it.maxSize = 40;
    // At size 20 the text is 200 wide, so it must halve; the resulting size 10 is still above
    // minSize.
    EXPECT_NEAR(Lay(it).scale, 0.5f, 1e-3f) << "20 characters in 100 pixels: size 10";
    it.runs = Item("abcd", it.rect, it.alignment).runs;
    // Height decides here: 20 may grow to 40, while the width of 40 alone would allow 2.5. That
    // also reaches maxSize exactly.
    EXPECT_NEAR(Lay(it).scale, 2.f, 1e-3f) << "grows to the largest size that fits";

    UiDrawItem lines = Item("one\ntwo\nthree", {0, 0, 100, 25}, TextAnchor::UpperLeft, 10);
    lines.clipVertical = true;
    // Two lines of 10 fit in 25; the third would need 30, and clipping drops it whole.
    EXPECT_EQ(Lay(lines).lines, 2);
    lines.clipVertical = false;
    EXPECT_EQ(Lay(lines).lines, 3);
}

}  // namespace
