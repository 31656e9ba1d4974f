// Rectangles from anchors, pivots, offsets, parents' scale and the canvas scaler.
#include <cmath>

#include "UiFixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

using uitest::ExpectRect;

// One row of the table test: the values put on a RectTransform and the screen rectangle they must
// give at each of the two sizes. Both sides of the larger screen are twice the reference, so each
// number in the second rectangle is double its partner in the first.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect at800x600;    // scale 1
    Rect at1600x1200;  // scale 2
};

class LayoutTest : public uitest::UiTest {
  protected:
    // Scales against an 800x600 reference with width and height weighted equally. At 1600x1200
    // both ratios are 2, so the blend has no effect there; it matters once the screen changes
    // shape, as in the wide screen test.
    Canvas* ScaledCanvas() {
        auto* c = MakeCanvas("Canvas")->GetComponent<Canvas>();
        c->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        c->referenceResolution = {800, 600};
        c->matchWidthOrHeight = 0.5f;
        return c;
    }
};

TEST_F(LayoutTest, AnchorsPivotAndOffsetsAtTwoScreenSizes) {
    // The rule behind the numbers: the size is the anchor span plus sizeDelta, and the pivot lands
    // on the anchor point plus anchoredPosition. For the first row that point is (400, 300) + (10,
    // 20) = (410, 320), and taking off half of 100x50 gives (360, 295). For the bottom bar the
    // width is 800 - 100 = 700 about x = 400, so it starts at 50.
    const LayoutCase cases[] = {
        {"centred and moved",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {100, 50},
         {360, 295, 100, 50},
         {720, 590, 200, 100}},
        {"top right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {80, 40},
         {710, 550, 80, 40},
         {1420, 1100, 160, 80}},
        {"bottom left by its own corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {30, 40},
         {100, 100},
         {30, 40, 100, 100},
         {60, 80, 200, 200}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -40},
         {20, 20, 760, 560},
         {40, 40, 1520, 1120}},
        {"bottom bar stretched across",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 10},
         {-100, 60},
         {50, 10, 700, 60},
         {100, 20, 1400, 120}},
        {"pivot at the top of a centre anchor",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, 1},
         {0, 0},
         {200, 100},
         {300, 200, 200, 100},
         {600, 400, 400, 200}},
    };
    ScaledCanvas();
    GameObject* canvas = GameObject::Find("Canvas");
    for (const LayoutCase& c : cases) {
        // Each case hangs directly under the canvas, so the objects left by earlier rows do not
        // affect its rectangle.
        GameObject* go = engine_.CreateGameObject(c.name, &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        // Set again on each pass, because the previous row left the screen at 1600x1200. No frame
        // runs between the resize and the query, so GetScreenRect must answer for the current
        // screen at once.
        Screen::width = 800;
        Screen::height = 600;
        ExpectRect(rt->GetScreenRect(), c.at800x600, std::string(c.name) + " at 800x600");
        Screen::width = 1600;
        Screen::height = 1200;
        ExpectRect(rt->GetScreenRect(), c.at1600x1200, std::string(c.name) + " at 1600x1200");
    }
}

// The width ratio is 2 and the height ratio 1, and an even blend multiplies their square roots,
// giving about 1.414 rather than the average 1.5. The offsets make the widget 80x40 units with a
// margin of 10, so both its size and its distance from the corner grow by that factor.
TEST_F(LayoutTest, CornerAnchoredWidgetKeepsItsCornerOnAWideScreen) {
    // 1600x600 against 800x600 matched half and half: scale sqrt(2 x 1).
    ScaledCanvas();
    GameObject* go =
        MakeRect("Pause", GameObject::Find("Canvas"), {1, 1}, {1, 1}, {-90, -50}, {-10, -10});
    Screen::width = 1600;
    Screen::height = 600;
    const float s = std::sqrt(2.f);
    ExpectRect(go->GetComponent<RectTransform>()->GetScreenRect(),
               {1600 - 90 * s, 600 - 50 * s, 80 * s, 40 * s}, "top right on a wide screen");
}

TEST_F(LayoutTest, ParentsScaleAndNestingCarryDown) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeRect("Panel", canvas, {.5f, .5f}, {.5f, .5f}, {-200, -150}, {200, 150});
    // The scale works about the panel's pivot, so its centre stays at (400, 300) while its sides
    // halve.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1.f});
    GameObject* child = MakeRect("Label", panel, {0, 1}, {0, 1}, {0, 0}, {0, 0});
    auto* rt = child->GetComponent<RectTransform>();
    // From here the child is placed by its top left corner, replacing the empty rectangle MakeRect
    // gave it.
    rt->pivot = {0, 1};
    rt->anchoredPosition = {10, -10};
    rt->sizeDelta = {100, 50};
    // Panel: 400x300 round the screen centre, halved about its pivot: 200x150 at (300, 225).
    ExpectRect(panel->GetComponent<RectTransform>()->GetScreenRect(), {300, 225, 200, 150},
               "scaled panel");
    // The panel's top left is (300, 375). The child's offset (10, -10) is halved to (5, -5), which
    // puts its top left at (305, 370); its height of 50 becomes 25, so its bottom is at 345.
    ExpectRect(rt->GetScreenRect(), {305, 345, 50, 25}, "child of the scaled panel");
    // An object without a layout of its own stands in its parent's rectangle.
    GameObject* plain = engine_.CreateGameObject("Plain", &panel->transform());
    EXPECT_EQ(ScreenRectOf(*plain), panel->GetComponent<RectTransform>()->GetScreenRect());
    // With no parent and no RectTransform there is no rectangle to report, which is an empty
    // optional and not a zero-sized rectangle.
    EXPECT_FALSE(ScreenRectOf(*engine_.CreateGameObject("World object")).has_value());
}

// Calls the static ScaleFor directly, so no world or canvas is needed. Against 800x600 the
// 1600x600 screen has ratios 2 and 1, which tells the modes apart: blend 0 follows the width,
// blend 1 the height, Expand takes the smaller ratio and Shrink the larger.
TEST(CanvasScale, ScalerModes) {
    struct Case {
        CanvasScaleMode mode;
        ScreenMatchMode match;
        float blend;
        Vector2 screen;
        float want;
    };
    const Vector2 ref{800, 600};
    const Case cases[] = {
        {CanvasScaleMode::ConstantPixelSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {1600, 1200},
         1.5f},  // the scale factor, whatever the screen
        {CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {1600, 600},
         2.f},
        {CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         1,
         {1600, 600},
         1.f},
        {CanvasScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {1600, 600},
         std::sqrt(2.f)},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {1600, 600}, 1.f},
        {CanvasScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, {1600, 600}, 2.f},
    };
    // The factor 1.5 is passed in every row but may show only in the ConstantPixelSize one; the
    // other rows would miss their values if it leaked in.
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.mode, 1.5f, ref, c.match, c.blend, c.screen), c.want, 1e-5f)
            << "screen " << c.screen.x << "x" << c.screen.y << " blend " << c.blend;
}

}  // namespace
