#include "GlFixture.hpp"

#include "engine/gl/UiDrawer.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiTextLayout.hpp"

#include <imgui/imgui.h>

#include <filesystem>

namespace engine::gl::testing {
namespace {

class UiDrawerTest : public GlTest {
  protected:
    static Image DrawUi(const ui::UiDrawList& list, UiDrawer& drawer) {
        CameraPass black;
        black.view.clear = CameraClear::SolidColor;
        black.view.clearColor = {0, 0, 0, 1};
        return Render({black}, drawer.Build(list));
    }
};

// Image rows count from the top; UI rectangles from the bottom.
glm::vec4 At(const Image& img, float x, float yFromBottom) {
    return FromBytes(img.at(int(x), kHeight - 1 - int(yFromBottom)));
}

TEST_F(UiDrawerTest, RectanglesFillsAndClipsLandWhereTheUiPutThem) {
    UiDrawer drawer;
    ui::UiDrawList list;
    list.Clear(kWidth, kHeight);
    list.AddRect(Rect(10, 10, 40, 30), Color(1, 0, 0, 1), list.screen());
    // A bar filled to half from the left, and a rectangle clipped to its left half.
    ui::UiDrawItem& bar = list.AddRect(Rect(60, 10, 80, 20), Color(0, 1, 0, 1), list.screen());
    bar.fill.filled = true;
    bar.fill.method = ui::FillMethod::Horizontal;
    bar.fill.amount = 0.5f;
    list.AddRect(Rect(60, 60, 80, 20), Color(0, 0, 1, 1), Rect(60, 60, 40, 20));
    ui::UiDrawItem& clock = list.AddRect(Rect(10, 60, 40, 40), Color(1, 1, 0, 1), list.screen());
    clock.fill.filled = true;
    clock.fill.method = ui::FillMethod::Radial360;
    clock.fill.amount = 0.25f;
    Image img = DrawUi(list, drawer);
    EXPECT_TRUE(Near(At(img, 30, 25), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(img, 5, 25), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(At(img, 80, 20), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(At(img, 120, 20), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(At(img, 80, 70), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(At(img, 120, 70), {0, 0, 0, 1}));
    // A quarter of a clock fill covers one quadrant of its square only.
    int lit = 0;
    for (float x : {20.0f, 40.0f})
        for (float y : {70.0f, 90.0f}) lit += At(img, x, y).r > 0.5f ? 1 : 0;
    EXPECT_EQ(lit, 1);
}

TEST_F(UiDrawerTest, TextUsesTheFontTheLayoutMeasuredWith) {
    UiDrawer drawer;
    ui::UiDrawList list;
    list.Clear(kWidth, kHeight);
    ui::TextRun run;
    run.text = "WWWW";
    run.fontSize = 28;
    run.color = Color(1, 1, 1, 1);
    ui::UiDrawItem& text = list.AddText(Rect(0, 0, kWidth, kHeight), {run},
                                        TextAnchor::MiddleCenter, 28, list.screen());
    ui::TextLayout layout = ui::LayoutText(text, [&](std::string_view s, float size, bool bold) {
        return drawer.fonts().Measure(s.data(), s.data() + s.size(), size, bold);
    });
    ASSERT_EQ(layout.runs.size(), 1u);
    const Rect& box = layout.runs[0].box;
    EXPECT_GT(box.width, 4 * 28 * 0.6f);  // wide letters, measured by the real font
    Image img = DrawUi(list, drawer);
    // Ink inside the laid-out box, none outside it.
    glm::vec4 inside = img.Average(int(box.xMin()), kHeight - int(box.yMax()), int(box.xMax()),
                                   kHeight - int(box.yMin()));
    EXPECT_GT(inside.r, 0.15f);
    EXPECT_LT(img.Average(0, 0, kWidth, kHeight / 2 - 20).r, 0.01f);
    // Bold is wider than regular.
    EXPECT_GT(drawer.fonts().Measure("Hunt", nullptr, 40, true),
              drawer.fonts().Measure("Hunt", nullptr, 40, false));
}

}  // namespace
}  // namespace engine::gl::testing
