// The three level boards of the menu scene: progress keys read and clamped, open and locked
// looks, which levels animate, tapping a level, the objective texts and the start button.
#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/LevelBoard.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "menus/LevelSelection2_KT1.hpp"
#include "menus/LevelSelection_KT1.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"
#include "tests/menus/MenuFixture.hpp"

namespace {

using engine::PlayerPrefs;
using namespace menutest;

// What differs between the boards, so that one set of tests can run on all three. The key also
// tells the boards apart: it is compared as a pointer, so it must be one of the constants in keys
// and not a literal with the same text.
struct Board {
    const char* name;
    const char* key;
    const char* panel;  // under the boards' container
    const char* card;   // the environment card that leads to it
    int levels;
    bool onlyHighestAnimates;
};
// gtest finds this by argument lookup, so it has to stay in Board's namespace. A failing case is
// then printed by its name.
void PrintTo(const Board& b, std::ostream* os) {
    *os << b.name;
}
const Board kForest{"Forest", keys::Unlocked, "Mission1Levels", "Forest", 60, true};
const Board kSnow{"Snow", keys::Unlocked1, "Mission2Levels", "Snow", 15, false};
const Board kDesert{"Desert", keys::Unlocked2, "Mission3Levels", "Desert", 15, false};

class Boards : public MenuScene {
  protected:
    // Opens a board the way a player does: Play, its environment, the easy hunt, Select.
    void Show(const Board& b, int stored) {
        // The progress is stored before the scene loads, so the board is built from it. As each
        // call loads the menu anew, a test can call this repeatedly with other values.
        PlayerPrefs::SetInt(b.key, stored);
        // The Forest key is left alone for the Forest board, where it holds the very value under
        // test.
        if (b.key != keys::Unlocked)
            PlayerPrefs::SetInt(keys::Unlocked, 6);  // Snow and Desert open
        Load();
        Tap(kMain + "/Play");
        Tap(kModes + "/" + b.card);
        Tap(kModes + "/Easy");
        Tap(kModes + "/Start_button2");
        Frames(1);
        ASSERT_TRUE(Active(Panel(b)));
    }
    std::string Panel(const Board& b) { return kBoards + "/" + b.panel; }
    // Indices count from 0 but the objects' names from 1: index 2 is "Level 3".
    std::string Level(const Board& b, int i) {
        return Panel(b) + "/Level " + std::to_string(i + 1);
    }
    // Child 1 is the locked look and child 2 the open one. Each query also checks that exactly one
    // of them is on and that the button can be pressed just when the level is open.
    bool Open(const Board& b, int i) {
        engine::GameObject* l = Obj(Level(b, i));
        const bool lockedLook = l->transform().GetChild(1)->gameObject().activeSelf();
        const bool openLook = l->transform().GetChild(2)->gameObject().activeSelf();
        const bool interactable = l->GetComponent<engine::ui::Button>()->interactable();
        EXPECT_EQ(openLook, !lockedLook) << i;
        EXPECT_EQ(interactable, openLook) << i;
        return openLook;
    }
    bool Animates(const Board& b, int i) { return Comp<engine::Animator>(Level(b, i))->enabled(); }
    // The Snow board's component sits on the selection object and not on its own panel, and its
    // field is spelled differently, so each board needs its own way in.
    int Progress(const Board& b) {
        if (b.key == keys::Unlocked) return Comp<LevelSelection_KT1>(Panel(b))->UnlockedLevels;
        if (b.key == keys::Unlocked1) return Comp<LevelSelection1_KT1>(kSel)->UnlockedLevelss;
        return Comp<LevelSelection2_KT1>(Panel(b))->UnlockedLevels;
    }
    // Goes past the button straight to the component, so locked levels and indices off the board
    // can be tried too.
    void SelectLevel(const Board& b, int i) {
        if (b.key == keys::Unlocked) Comp<LevelSelection_KT1>(Panel(b))->SelectLevel(i);
        if (b.key == keys::Unlocked1) Comp<LevelSelection1_KT1>(kSel)->SelectLevel(i);
        if (b.key == keys::Unlocked2) Comp<LevelSelection2_KT1>(Panel(b))->SelectLevel(i);
    }
};

class EachBoard : public Boards, public ::testing::WithParamInterface<Board> {};

// Stored progress against the board: levels 0..stored open; at or past the board's size the
// store is lowered to the last index and every level opens; below 0 it is read (and stored) as 0.
TEST_P(EachBoard, ProgressOpensLevelsUpToItAndIsClampedInTheStore) {
    const Board& b = GetParam();
    // The number kept in the store and the component's own field are separate, since the two part
    // ways when the stored value is too large.
    struct Case {
        int stored, open, keptInStore, field;
    };
    const int last = b.levels - 1;
    // On Snow, with 15 levels, a stored 15 opens all of them, is written back as 14 and stays 15
    // in the field. A stored -3 ends as 0 in both and opens one level.
    for (const Case& c : {Case{0, 1, 0, 0}, Case{3, 4, 3, 3}, Case{last, b.levels, last, last},
                          Case{b.levels, b.levels, last, b.levels},
                          Case{40 + b.levels, b.levels, last, 40 + b.levels}, Case{-3, 1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.stored));
        Show(b, c.stored);
        int open = 0;
        for (int i = 0; i < b.levels; ++i) open += Open(b, i);
        EXPECT_EQ(open, c.open);
        EXPECT_TRUE(Open(b, 0)) << "the first level is always open";
        EXPECT_EQ(PlayerPrefs::GetInt(b.key), c.keptInStore);
        EXPECT_EQ(Progress(b), c.field) << "the board goes by the value read";
    }
}

// With 3 stored, levels 0 to 3 are open: Forest animates only number 3, the other boards all four.
// Selecting a level stops every animation, that of the chosen level included.
TEST_P(EachBoard, WhichOpenLevelsAnimateAfterTheBuildAndAfterATap) {
    const Board& b = GetParam();
    Show(b, 3);
    for (int i = 0; i < b.levels; ++i) {
        const bool expected = i <= 3 && (!b.onlyHighestAnimates || i == 3);
        EXPECT_EQ(Animates(b, i), expected) << i;
    }
    SelectLevel(b, 1);
    for (int i = 0; i < b.levels; ++i) EXPECT_FALSE(Animates(b, i)) << i;
    EXPECT_TRUE(Active(Level(b, 1) + "/Selected"));
    SelectLevel(b, 2);
    EXPECT_FALSE(Active(Level(b, 1) + "/Selected")) << "the frame moves";
    EXPECT_TRUE(Active(Level(b, 2) + "/Selected"));
}

// With 3 stored, level 2 is open and level 9 locked. The locked one is selected through the
// component, because its button cannot be pressed.
TEST_P(EachBoard, TappingALevelSetsTheIndexAndTheStartButtonShowsOnlyForOpenOnes) {
    const Board& b = GetParam();
    Show(b, 3);
    const std::string start = Panel(b) + "/Start_button";
    EXPECT_FALSE(Active(start)) << "no level tapped in this visit";
    Tap(Level(b, 2));
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 2);
    EXPECT_TRUE(Active(start));
    EXPECT_TRUE(Playing("ButtonClickSound"));
    SelectLevel(b, 9);  // locked: marked and described, but no start
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 9);
    EXPECT_EQ(TextAt(Panel(b) + "/Objective/Text"), "Kill Wolf With a HEAD SHOT");
    EXPECT_FALSE(Active(start));
    // An index past the end must change nothing, so the earlier 9 remains.
    SelectLevel(b, b.levels + 5);  // not on the board: ignored
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 9);
    // An open level is tapped first so that the start button is showing when the panel closes; on
    // coming back it must be hidden until the next tap.
    Tap(Level(b, 0));
    Tap(Panel(b) + "/Back");  // the panel closes: its start button goes with it
    Tap(kModes + "/Start_button2");
    EXPECT_FALSE(Active(start));
}

// The flags are not exclusive here: after the Desert board is shown, Forest and Desert are both
// true. Code that reads them cannot take Forest alone as the answer.
TEST_P(EachBoard, ShowingTheBoardSetsForestWithoutClearingTheOthers) {
    const Board& b = GetParam();
    Show(b, 0);
    EXPECT_TRUE(Game_Controller_KT1::Forest);
    if (b.key == keys::Unlocked2) {
        EXPECT_TRUE(Game_Controller_KT1::Desert);
    }
    if (b.key == keys::Unlocked1) {
        EXPECT_TRUE(Game_Controller_KT1::Snow);
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, EachBoard, ::testing::Values(kForest, kSnow, kDesert),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored 59 opens all 60 levels, so each one can be tapped.
TEST_F(Boards, ObjectiveTextsOfTheFirstFifteenLevels) {
    Show(kForest, 59);
    const std::string text = Panel(kForest) + "/Objective/Text";
    // The texts are compared letter for letter, with their spelling and the blank at the end of
    // the second one.
    const char* expected[] = {
        "Aim for the Body",          "Kill With Head Shot ",      "Hunt The Deer With LUNGS Shot",
        "Hunt With a BRAIN SHOT",    "Kill Bear With HEART SHOT", "Kill Hippo With HEAD SHOT",
        "Kill RHINO With HEAD SHOT", "Becarfull From Attack",     "Kill ZEBRA With HEAD SHOT",
        "Kill Wolf With a HEAD SHOT"};
    // Levels 10 to 14 set an empty text, which is not the same as leaving the old one: level 20
    // after level 7 still shows level 7's.
    for (int i = 0; i < 15; ++i) {
        Tap(Level(kForest, i));
        EXPECT_EQ(TextAt(text), i < 10 ? expected[i] : "") << i;
    }
    Tap(Level(kForest, 7));
    Tap(Level(kForest, 20));
    EXPECT_EQ(TextAt(text), "Becarfull From Attack") << "past 14 the text stays";
}

// A board of ten (the Desert board's first ten buttons): a stored 12 is written back as 9 and
// all ten open.
TEST_F(Boards, AStored12OnABoardOfTenIsWrittenBackAs9) {
    Show(kDesert, 0);
    auto* board = Comp<LevelSelection2_KT1>(Panel(kDesert));
    // Both lists are cut to the same length, since they describe the same levels.
    board->Levels.resize(10);
    board->LevelSelectors.resize(10);
    // The store is changed after Show, which has put 0 there, and Start_ is then called by hand to
    // build the board again. The field keeps the 12 that was read; only the store is lowered to 9.
    PlayerPrefs::SetInt(keys::Unlocked2, 12);
    board->Start_();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Unlocked2), 9);
    EXPECT_EQ(board->UnlockedLevels, 12);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Open(kDesert, i)) << i;
}

// The tap first brings up the loading panel and silences the menu music; the hunt scene is
// expected only after the frames run below. The chosen level index has to survive the change of
// scene.
TEST_F(Boards, StartAsksTheMenuToLoadTheHunt) {
    Show(kForest, 0);
    Tap(Level(kForest, 0));
    Tap(Panel(kForest) + "/Start_button");
    EXPECT_TRUE(Active("Canvas/Loading"));
    EXPECT_FALSE(ActiveSelf(kSel));
    EXPECT_FALSE(Playing("Game Music"));
    Frames(501);
    EXPECT_EQ(SceneName(), "Game_Play_Kvo");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
}

// Showing the Desert board has left Forest true, so the first call really has something to clear.
// The Forest board's method then sets the same flag again.
TEST_F(Boards, EnvironmentSelOfTheForestAndDesertBoardsSetsTheForestFlag) {
    Show(kDesert, 0);
    Comp<LevelSelection2_KT1>(Panel(kDesert))->Environmen_Sel(false);
    EXPECT_FALSE(Game_Controller_KT1::Forest);
    Comp<LevelSelection_KT1>(Panel(kForest))->Environmen_Sel(true);
    EXPECT_TRUE(Game_Controller_KT1::Forest);
}

}  // namespace
