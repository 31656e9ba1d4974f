// The frame's draw list: order, final colours and sizes, fills, and the OnGUI labels.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "UiFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/GUI.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/SaveNotice.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawList.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds small canvases, runs one frame and reads back the list of items the UI system wants
// drawn. The fixture tests check item order, final colours, pixel rectangles, text runs and
// clipping, including items that have no source object. The two fill functions are tested
// directly, without an engine. List rectangles are in pixels with the origin at the bottom left,
// while OnGUI rectangles count from the top left.
class DrawListTest : public uitest::UiTest {
  protected:
    // Each call runs a whole frame, so changes made since the last call take effect here. The
    // tests finish reading one list before they ask for the next.
    const UiDrawList& Drawn() {
        engine_.Frame(1.0 / 60);
        return engine_.GetSystem<UiSystem>()->drawList();
    }
    std::vector<std::string> Sources(const UiDrawList& list) {
        std::vector<std::string> out;
        for (const auto& it : list.items) out.push_back(it.source ? it.source->name : "(gui)");
        return out;
    }
};

TEST_F(DrawListTest, CanvasesInSortOrderThenHierarchy) {
    // Created first but sorted higher, so its popup must come last in the list; creation order
    // alone would put it first.
    GameObject* top = MakeCanvas("Top", 2);
    MakeImage("Popup", top, 0, 0, 10, 10);
    GameObject* hud = MakeCanvas("HUD", 0);
    GameObject* panel = MakeImage("Panel", hud, 0, 0, 100, 100);
    MakeImage("Icon", panel, 0, 0, 10, 10);
    MakeImage("Bar", hud, 0, 0, 10, 10);
    GameObject* hidden = MakeImage("Hidden", hud, 0, 0, 10, 10);
    hidden->SetActive(false);
    // A parent comes before its children and a child before its parent's next sibling, hence Icon
    // between Panel and Bar. The inactive image is left out.
    EXPECT_EQ(Sources(Drawn()), (std::vector<std::string>{"Panel", "Icon", "Bar", "Popup"}));
    top->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Sources(Drawn()), (std::vector<std::string>{"Panel", "Icon", "Bar"}));
}

TEST_F(DrawListTest, ColoursCarryTintsAndGroupAlpha) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Has no graphic of its own, so the button's image is item 0.
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* buy = MakeImage("Buy", panel, 0, 0, 100, 40);
    buy->GetComponent<Image>()->color = Color(1, 0, 0, 1);
    auto* button = buy->AddComponent<Button>();
    button->colors.disabledColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    button->SetInteractable(false);
    const UiDrawItem& it = Drawn().items.at(0);
    // Red (1, 0, 0, 1) times the disabled tint of 0.5 gives (0.5, 0, 0, 0.5), and the group's
    // alpha of 0.5 halves the last value to 0.25.
    EXPECT_EQ(it.color, Color(0.5f, 0, 0, 0.25f));
    // A whole panel made non-interactable shows its buttons disabled as well.
    button->SetInteractable(true);
    panel->GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_EQ(Drawn().items.at(0).color, Color(0.5f, 0, 0, 0.25f));
}

TEST_F(DrawListTest, TextRunsInPixelSizesOnAScaledCanvas) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* c = canvas->GetComponent<Canvas>();
    c->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {400, 300};  // the 800x600 screen doubles every unit
    // Anchored to the top left of a canvas 300 units high, so it spans x 10 to 210 and y 250 to
    // 290. Doubled, that is the rectangle (20, 500, 400, 80) expected below.
    GameObject* go = MakeRect("Score", canvas, {0, 1}, {0, 1}, {10, -50}, {210, -10});
    auto* text = go->AddComponent<Text>();
    text->text = "<size=30>250</size> M.";
    text->fontSize = 12;
    text->color = Color::white();
    text->alignment = TextAnchor::MiddleLeft;
    const UiDrawItem& it = Drawn().items.at(0);
    ASSERT_EQ(it.kind, UiDrawKind::Text);
    EXPECT_EQ(it.rect, Rect(20, 500, 400, 80));
    EXPECT_EQ(it.alignment, TextAnchor::MiddleLeft);
    // The size tag splits the text in two: "250" at 30 * 2 = 60 pixels, and the rest at the
    // component's own 12 * 2 = 24.
    ASSERT_EQ(it.runs.size(), 2u);
    EXPECT_EQ(it.runs[0].fontSize, 60.f);
    EXPECT_EQ(it.runs[1].fontSize, 24.f);
    EXPECT_EQ(it.fontSize, 24.f);
}

TEST_F(DrawListTest, FilledImagesAndSelfDrawnSliders) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* bar = MakeImage("Loading", canvas, 0, 0, 200, 20)->GetComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    auto* slider =
        MakeRect("Zoom", canvas, {0, 0}, {0, 0}, {0, 100}, {400, 120})->AddComponent<Slider>();
    slider->SetValue(0.5f);
    const UiDrawList& list = Drawn();
    // One item for the image and two for the slider, which has no child graphics and so draws its
    // own fill and handle.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_TRUE(list.items[0].fill.filled);
    EXPECT_EQ(list.items[0].fill.amount, 0.25f);
    EXPECT_EQ(list.items[1].part, UiPart::SliderFill);
    // Half of the 400 pixel track. The handle is centred on the end of the fill, at x = 200, and
    // halfway up the track, at y = 110.
    EXPECT_EQ(list.items[1].rect, Rect(0, 100, 200, 20));
    EXPECT_EQ(list.items[2].part, UiPart::SliderHandle);
    EXPECT_EQ(list.items[2].rect.center(), Vector2(200, 110));
}

TEST_F(DrawListTest, OutlinesAndShadowsDrawCopiesBehind) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<Canvas>()->scaleFactor = 2.f;
    GameObject* go = MakeRect("Coins", canvas, {0, 0}, {0, 0}, {10, 10}, {110, 40});
    go->AddComponent<Text>()->text = "$ 1250";
    auto* outline = go->AddComponent<Outline>();
    outline->effectColor = Color(0, 0, 0, 1);
    outline->effectDistance = {2, -1};
    const UiDrawList& list = Drawn();
    // Four outline copies followed by the text. Copies placed later in the list would cover the
    // text.
    ASSERT_EQ(list.items.size(), 5u);
    const UiDrawItem& text = list.items[4];
    EXPECT_EQ(text.runs[0].color, Text().color) << "the text itself is last, on top";
    for (int i = 0; i < 4; ++i) {
        // The copies lie on different sides, so their offsets differ in sign and just the sizes
        // are compared: (2, -1) units at scale 2 are 4 and 2 pixels.
        const Vector2 d = list.items[i].rect.min() - text.rect.min();
        EXPECT_EQ(std::fabs(d.x), 4.f) << "2 units at scale 2";
        EXPECT_EQ(std::fabs(d.y), 2.f);
        EXPECT_EQ(list.items[i].runs[0].color, Color(0, 0, 0, 1));
    }
    go->GetComponent<Outline>()->SetEnabled(false);
    go->AddComponent<Shadow>();
    // A shadow adds a single copy, so with the outline disabled there is that copy and the text.
    EXPECT_EQ(Drawn().items.size(), 2u);
}

TEST_F(DrawListTest, MaskClipsItsChildrenAndMayHideItsOwnGraphic) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* view = MakeImage("View", canvas, 100, 100, 300, 200);
    view->AddComponent<Mask>()->showMaskGraphic = false;
    // Offsets are relative to the view, so the row spans x 50 to 500 on screen and sticks out on
    // both sides.
    MakeImage("Row", view, -50, 0, 400, 50);
    const UiDrawList& list = Drawn();
    ASSERT_EQ(Sources(list), (std::vector<std::string>{"Row"}));
    // The clip is the whole rectangle of the mask, not its overlap with the row. The row is just
    // 50 high, but the clip is 100.
    EXPECT_EQ(list.items[0].clip, Rect(100, 100, 200, 100));
    // y = 180 is above the row, which ends at 150, so the mask's own image is what gets hit.
    EXPECT_EQ(events_->RaycastTop({250, 180}), view) << "the hidden mask graphic still blocks";
}

TEST(FillGeometry, BarsFromEitherEnd) {
    const Rect r{10, 20, 100, 50};
    // Origin 0 keeps the left end: 100 * 0.3 = 30 wide. The texture range is cut by the same
    // share, so the picture is cropped and not squeezed.
    UiQuad left = BarFill(r, FillMethod::Horizontal, 0, 0.3f);
    uitest::ExpectRect(left.rect, Rect(10, 20, 30, 50));
    EXPECT_FLOAT_EQ(left.uvMax.x, 0.3f);
    // Origin 1 keeps the right end, which starts at 10 + 100 * 0.7 = 80 and at 0.7 of the texture.
    UiQuad right = BarFill(r, FillMethod::Horizontal, 1, 0.3f);
    EXPECT_FLOAT_EQ(right.rect.x, 80.f);
    EXPECT_FLOAT_EQ(right.uvMin.x, 0.7f);
    // For a vertical bar origin 1 is the top, so half of the height 50 starts at 20 + 25 = 45.
    UiQuad top = BarFill(r, FillMethod::Vertical, 1, 0.5f);
    uitest::ExpectRect(top.rect, Rect(10, 45, 100, 25));
}

TEST(FillGeometry, RadialFanFollowsTheBorder) {
    const Rect r{0, 0, 100, 100};
    // An amount of zero gives no points at all, not a fan with no area.
    EXPECT_TRUE(RadialFillFan(r, FillMethod::Radial360, 0, 0.f, true).empty());
    // A quarter from the bottom, clockwise: centre, bottom middle, bottom left corner, left
    // middle.
    auto q = RadialFillFan(r, FillMethod::Radial360, 0, 0.25f, true);
    ASSERT_EQ(q.size(), 4u);
    const Vector2 want[] = {{50, 50}, {50, 0}, {0, 0}, {0, 50}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[i].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(q[i].y, want[i].y, 1e-3f) << i;
    }
    // A full dial passes all four corners and closes where it began.
    auto full = RadialFillFan(r, FillMethod::Radial360, 2, 1.f, false);
    // The centre, the starting point, four corners and the starting point again make seven. Index
    // 0 is the centre, so the border begins at index 1.
    EXPECT_EQ(full.size(), 7u);
    EXPECT_NEAR(glm::length(full[1] - full.back()), 0.f, 1e-3f);
    // Half of a bottom-pivoted half dial, clockwise: from the left edge up to straight up.
    auto half = RadialFillFan(r, FillMethod::Radial180, 0, 0.5f, true);
    // Pivot on the bottom edge, a point on the left edge, the top left corner, then the top middle
    // at (50, 100).
    ASSERT_EQ(half.size(), 4u);
    EXPECT_NEAR(half[0].y, 0.f, 1e-3f);
    EXPECT_NEAR(half[1].x, 0.f, 1e-3f);
    EXPECT_NEAR(half.back().x, 50.f, 1e-3f);
    EXPECT_NEAR(half.back().y, 100.f, 1e-3f);
}

class ScoreLabel : public Behaviour {
  public:
    bool clicked = false;
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 35;
        style.textColor = Color::black();
        style.alignment = TextAnchor::MiddleLeft;
        GUI::Label(Rect(20, 20, 300, 40), "SCORE 12", style);
        // The flag is set and never cleared here, so a later OnGUI call in which the button
        // reports no click cannot undo it.
        if (GUI::Button(Rect(20, 100, 100, 50), "Again")) clicked = true;
    }
    static void Reflect(TypeBuilder<ScoreLabel>&) {}
};
LONGSHOT_COMPONENT(ScoreLabel, engine::Behaviour)

TEST_F(DrawListTest, OnGuiLabelsComeAfterTheCanvasesInScreenSpace) {
    // Even a high sorting order keeps this canvas beneath the OnGUI items.
    GameObject* canvas = MakeCanvas("Canvas", 100);
    MakeImage("Panel", canvas, 0, 0, 800, 600);
    auto* label = engine_.CreateGameObject("Score")->AddComponent<ScoreLabel>();
    const UiDrawList& list = Drawn();
    ASSERT_EQ(Sources(list).front(), "Panel");
    const UiDrawItem& text = list.items.at(1);
    EXPECT_EQ(text.part, UiPart::GuiLabel);
    // The flip is screen height less top less height: 600 - 20 - 40 = 540.
    EXPECT_EQ(text.rect, Rect(20, 540, 300, 40)) << "top-left GUI rectangle, bottom-left list";
    EXPECT_EQ(text.runs.at(0).text, "SCORE 12");
    EXPECT_EQ(text.runs.at(0).color, Color::black());
    EXPECT_EQ(text.fontSize, 35.f);
    // The GUI button sees a tap on its rectangle (y 100..150 from the top: 450..500 here).
    EXPECT_FALSE(label->clicked);
    Click({70, 475});
    // OnGUI has to run again after the tap for the button to report it, so a further frame is
    // needed.
    Drawn();
    EXPECT_TRUE(label->clicked);
}

// While progress cannot reach a disk the screen says so, over the canvases; once it can the
// notice goes.
TEST_F(DrawListTest, SaveNoticeShowsWhileProgressCannotBeSaved) {
    MakeImage("Panel", MakeCanvas("Canvas", 0), 0, 0, 800, 600);
    // Counts runs by their exact text, so the result does not depend on where in the list the
    // notice stands.
    auto noticeItems = [](const UiDrawList& list) {
        int found = 0;
        for (const auto& it : list.items)
            for (const auto& run : it.runs) found += run.text == SaveNotice::kText;
        return found;
    };
    EXPECT_EQ(noticeItems(Drawn()), 0);

    // A plain file where a folder is expected makes the open fall back to memory. The process id
    // keeps test runs going on at the same time from sharing the path.
    const auto notAFolder =
        std::filesystem::temp_directory_path() / ("longshot-notice-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the file exists before the
    // preferences try to open it.
    std::ofstream(notAFolder) << "x";
    {
        LogCapture log;
        EXPECT_TRUE(PlayerPrefs::Open(notAFolder).inMemory());
    }
    const UiDrawList& list = Drawn();
    EXPECT_EQ(noticeItems(list), 1);
    EXPECT_EQ(Sources(list).front(), "Panel") << "drawn after the canvases";
    const Rect& at = list.items.back().rect;
    // y is the bottom edge and grows upwards, so the notice must begin less than two of its own
    // heights below the top of the screen.
    EXPECT_GT(at.y, static_cast<float>(Screen::height) - 2.f * at.height) << "at the top";

    // The preferences are shared by the whole process, so closing them ends the memory fallback
    // for this test and for those after it.
    PlayerPrefs::Close();
    std::filesystem::remove(notAFolder);
    EXPECT_EQ(noticeItems(Drawn()), 0);
}

}  // namespace
