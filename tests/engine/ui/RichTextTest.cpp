// Rich-text runs: sizes, colours, bold and italic; broken tags shown as written.
#include <gtest/gtest.h>

#include "engine/ui/RichText.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// A reduced TextRun holding what the tables compare. The defaults let a plain run be written as
// text and size alone; colour is checked in a test of its own.
struct Run {
    std::string text;
    float size;
    bool bold = false;
    bool newLine = false;
};

std::vector<Run> Simplify(const std::vector<TextRun>& runs) {
    std::vector<Run> out;
    for (const auto& r : runs) out.push_back({r.text, r.fontSize, r.bold, r.newLine});
    return out;
}

// The base size is 20, so a run that reports 20 lies outside any size tag. The count is asserted
// first because the loop indexes both lists by the wanted length.
void ExpectRuns(std::string_view text, const std::vector<Run>& want) {
    TextStyle base;
    base.fontSize = 20;
    auto got = Simplify(ParseRichText(text, base));
    ASSERT_EQ(got.size(), want.size()) << text;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << text << " run " << i;
        EXPECT_EQ(got[i].size, want[i].size) << text << " run " << i;
        EXPECT_EQ(got[i].bold, want[i].bold) << text << " run " << i;
        EXPECT_EQ(got[i].newLine, want[i].newLine) << text << " run " << i;
    }
}

TEST(RichText, SizeTagsMakeRuns) {
    ExpectRuns("HEAD SHOT", {{"HEAD SHOT", 20}});
    ExpectRuns("<size=40>250</size> M.", {{"250", 40}, {" M.", 20}});
    // Sizes nest: each closing tag returns to the size that enclosed it, so the text steps 20, 30,
    // 50, 30, 20.
    ExpectRuns("a<size=30>b<size=50>c</size>d</size>e",
               {{"a", 20}, {"b", 30}, {"c", 50}, {"d", 30}, {"e", 20}});
    ExpectRuns("<size=\"24\">x</size>", {{"x", 24}});
    ExpectRuns("<size=12.5>x", {{"x", 12.5f}});  // left open: to the end
}

// A size that is not a number or is zero, a closing tag with nothing open and an unknown tag are
// all kept as characters. When the opening tag is refused, its closing tag stays visible too. A
// known tag left open is not broken: it holds to the end.
TEST(RichText, BrokenTagsStayText) {
    ExpectRuns("<size=big>x</size>", {{"<size=big>x</size>", 20}});
    ExpectRuns("<size=0>x", {{"<size=0>x", 20}});
    ExpectRuns("a </size> b", {{"a </size> b", 20}});
    ExpectRuns("1 < 2 and <u>u</u>", {{"1 < 2 and <u>u</u>", 20}});
    ExpectRuns("<b>bold", {{"bold", 20, true}});
    ExpectRuns("no end <", {{"no end <", 20}});
}

TEST(RichText, LineBreaksStartRuns) {
    ExpectRuns("250 M.\n+50", {{"250 M.", 20}, {"+50", 20, false, true}});
    // The break is recorded on the run that follows it, so a blank line needs an empty run to
    // carry its own. Styles opened before a break continue after it, as the bold case below shows.
    ExpectRuns("a\n\nb", {{"a", 20}, {"", 20, false, true}, {"b", 20, false, true}});
    ExpectRuns("<b>x\ny</b>", {{"x", 20, true}, {"y", 20, true, true}});
}

TEST(RichText, ColoursAndStrip) {
    TextStyle base;
    base.color = Color::white();
    auto runs = ParseRichText("<color=#ff000080>R</color><color=yellow>Y</color>W", base);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FLOAT_EQ(runs[0].color.r, 1.f);
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(runs[0].color.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(runs[1].color, Color(1, 1, 0, 1));
    EXPECT_EQ(runs[2].color, Color::white());
    EXPECT_EQ(StripRichText("<b>BRAIN</b> <size=30>SHOT</size>\n<i>+</i>"), "BRAIN SHOT\n+");
    // Passing false turns tag parsing off, so even valid tags come back as text.
    EXPECT_EQ(ParseRichText("<b>x</b>", base, false).front().text, "<b>x</b>");
}

TEST(RichText, TextComponentReparsesOnlyWhenChanged) {
    Text t;
    t.fontSize = 10;
    t.text = "<size=30>9</size>/5";
    const auto* first = &t.runs();
    ASSERT_EQ(t.runs().size(), 2u);
    EXPECT_EQ(t.runs()[0].fontSize, 30.f);
    EXPECT_EQ(t.shownText(), "9/5");
    t.text = "<size=30>10</size>/5";
    // The same container is handed out after a change, so a reference taken earlier sees the new
    // runs once runs() has been called again.
    EXPECT_EQ(&t.runs(), first);
    EXPECT_EQ(t.shownText(), "10/5");
    t.fontSize = 12;
    EXPECT_EQ(t.runs()[1].fontSize, 12.f) << "a new base size reaches the untagged run";
}

}  // namespace
