// Layout groups placing a board's buttons, and a scroll view moving through them.
#include "UiFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/ScrollRect.hpp"

using namespace engine;
using namespace engine::ui;
using uitest::ExpectRect;

namespace {

class ScrollTest : public uitest::UiTest {
  protected:
    ScrollTest() { canvas_ = MakeCanvas("Canvas"); }
    // The position is a placeholder, since a layout group moves the cell. A row keeps the size
    // given here, while a grid replaces it with its cellSize.
    GameObject* Cell(const std::string& name, GameObject* parent, Vector2 size) {
        GameObject* go = MakeImage(name, parent, 0, 0, size.x, size.y);
        return go;
    }
    Rect RectOf(GameObject* go) { return go->GetComponent<RectTransform>()->GetScreenRect(); }
    GameObject* canvas_ = nullptr;
};

// Children are placed from the top left while y counts upwards. In the 400x200 row the padded top
// is 195, so A (40 high) sits at 155 and B (60 high) at 135. Across, B starts at 5 + 100 + 10 =
// 115 and C at 115 + 50 + 10 = 175.
TEST_F(ScrollTest, RowAndGridPlaceChildrenInOrder) {
    GameObject* row = MakeImage("Row", canvas_, 0, 0, 400, 200);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->padding = {5, 5, 5, 5};
    GameObject* a = Cell("A", row, {100, 40});
    GameObject* b = Cell("B", row, {50, 60});
    Cell("Hidden", row, {1000, 10})->SetActive(false);  // not laid out
    GameObject* c = Cell("C", row, {100, 40});
    // No frame runs in this test, so the arranging must be asked for before positions are read,
    // and again after the alignment changes.
    LayoutGroup::ArrangeAll();
    ExpectRect(RectOf(a), {5, 155, 100, 40}, "first, at the top left inside the padding");
    ExpectRect(RectOf(b), {115, 135, 50, 60}, "second");
    ExpectRect(RectOf(c), {175, 155, 100, 40}, "third, after the hidden one");
    h->childAlignment = TextAnchor::MiddleCenter;
    LayoutGroup::ArrangeAll();
    // The three cells and two gaps take 270 of the 390 inside the padding, leaving 60 on each
    // side, so x = 5 + 60. Vertically each child is centred by its own height: 5 + (190 - 40) / 2
    // = 80.
    ExpectRect(RectOf(a), {65, 80, 100, 40}, "the row centred as a block");

    GameObject* board = MakeImage("Board", canvas_, 400, 0, 800, 600);
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<GameObject*> levels;
    for (int i = 0; i < 5; ++i) levels.push_back(Cell("L" + std::to_string(i), board, {1, 1}));
    LayoutGroup::ArrangeAll();
    ExpectRect(RectOf(levels[0]), {400, 550, 100, 50}, "level 0");
    ExpectRect(RectOf(levels[1]), {510, 550, 100, 50}, "level 1, same row");
    // Index 4 with two columns is row 2, column 0: its bottom is 600 - 50 - 2 x (50 + 20) = 410.
    ExpectRect(RectOf(levels[4]), {400, 410, 100, 50}, "level 4, third row");
    // Two columns and one gap make 210; five cells need three rows, so 3 x 50 + 2 x 20 = 190.
    EXPECT_EQ(grid->PreferredSize(), Vector2(210, 190));
}

class BoardTest : public ScrollTest {
  protected:
    // A scroll view 400 x 100 at (100, 100) over a row of 60 level buttons 100 wide, 10 apart.
    BoardTest() {
        GameObject* view = MakeImage("Levels", canvas_, 100, 100, 500, 200);
        view->AddComponent<RectMask2D>();
        scroll_ = view->AddComponent<ScrollRect>();
        scroll_->vertical = false;
        // Anchored to the view's left edge over its full height with no width of its own; the
        // fitter supplies the width from the row.
        GameObject* content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0}, {0, 0});
        auto* rt = content->GetComponent<RectTransform>();
        // With the pivot on the left the content grows to the right, so its left edge stays at the
        // view's.
        rt->pivot = {0, 1};
        auto* row = content->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 10;
        content->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
        scroll_->content = rt;
        for (int i = 0; i < 60; ++i) {
            const std::string name = "Level" + std::to_string(i);
            GameObject* b = Cell(name, content, {100, 100});
            // The name is captured by value because the loop's string is gone by the time a click
            // arrives.
            b->AddComponent<Button>()->onClick.AddListener(
                [this, name] { clicks_.push_back(name); });
        }
        engine_.Frame(1.0 / 60);  // lays the row out
    }
    // 100, the view's left edge, means unscrolled; smaller values mean the row has moved left.
    float ContentLeft() { return RectOf(GameObject::Find("Canvas/Levels/Content")).x; }
    ScrollRect* scroll_ = nullptr;
    std::vector<std::string> clicks_;
};

TEST_F(BoardTest, ContentTakesItsRowsWidthAndOnlyTheVisiblePartTakesTaps) {
    EXPECT_FLOAT_EQ(RectOf(GameObject::Find("Canvas/Levels/Content")).width, 60 * 100 + 59 * 10);
    Click({150, 150});
    // Level5 starts at 100 + 5 x 110 = 650, while the view ends at 500.
    Click({700, 150});  // Level 5 lies there, outside the view
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Level0"}));
}

// No frames run here, so the row follows the pointer exactly, without any glide: 300 pixels left
// takes its edge from 100 to -200.
TEST_F(BoardTest, DraggingScrollsInsteadOfClickingAndStopsAtTheEnds) {
    events_->PointerDown({300, 150});  // on Level1 / Level2
    events_->PointerMove({200, 150});
    events_->PointerMove({0, 150});
    events_->PointerUp({0, 150});
    EXPECT_TRUE(clicks_.empty());
    EXPECT_FLOAT_EQ(ContentLeft(), 100 - 300);
    Click({400, 150});  // content x 600: Level5 (550 .. 650)
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Level5"}));
    // Far beyond either end the row stays covering the view.
    events_->PointerDown({300, 150});
    events_->PointerMove({-20000, 150});
    events_->PointerUp({-20000, 150});
    // At the far end the row's right edge meets the view's, which puts its left edge at 500 - 6590
    // = -6090.
    EXPECT_FLOAT_EQ(RectOf(GameObject::Find("Canvas/Levels/Content")).xMax(), 500);
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 1.f);
    scroll_->SetHorizontalNormalizedPosition(0.f);
    EXPECT_FLOAT_EQ(ContentLeft(), 100);
}

TEST_F(BoardTest, ReleasedWhileMovingTheRowGlidesOnAndSlowsDown) {
    events_->PointerDown({400, 150});
    engine_.Frame(1.0 / 60);
    // Moves 30 pixels in each frame of 1/60 second, about 1800 pixels a second, so there is a
    // speed to carry on with at release. The frames in between give the movement its time.
    for (int i = 1; i <= 6; ++i) {
        events_->PointerMove({400.f - 30.f * static_cast<float>(i), 150});
        engine_.Frame(1.0 / 60);
    }
    events_->PointerUp({220, 150});
    const float released = ContentLeft();
    engine_.Frame(1.0 / 60);
    const float step1 = released - ContentLeft();
    engine_.RunFrames(30, 1.0 / 60);
    const float later = ContentLeft();
    engine_.Frame(1.0 / 60);
    const float step2 = later - ContentLeft();
    EXPECT_GT(step1, 0.f) << "it keeps going left";
    EXPECT_LT(step2, step1) << "and slows down";
    engine_.RunFrames(600, 1.0 / 60);
    // The comparison is exact, so a speed that only shrank towards zero would fail after these ten
    // seconds.
    EXPECT_EQ(scroll_->velocity(), Vector2(0.f));
}

}  // namespace
