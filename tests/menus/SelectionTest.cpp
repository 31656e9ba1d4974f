// The selection screen: environment and mode choices with their locks and alerts, the card locks,
// "ModeOpen", Select's routing to the level panels and the zombie hunt's level list.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/RectTransform.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "menus/ModeSelection_KT1.hpp"
#include "state/PrefKeys.hpp"
#include "tests/menus/MenuFixture.hpp"

namespace {

using engine::PlayerPrefs;
using GC = Game_Controller_KT1;
using namespace menutest;

class Selection : public MenuScene {
  protected:
    // Stores the unlock level before the scene loads, then enters by the Play button, so the
    // screen goes through its usual opening with its preselected choices.
    void Open(int unlocked) {
        PlayerPrefs::SetInt(keys::Unlocked, unlocked);
        Load();
        Tap(kMain + "/Play");
        Frames(1);
    }
    LevelSelection1_KT1* Screen() { return Comp<LevelSelection1_KT1>(kSel); }
};

// Snow, Desert and the boss hunt open at "Unlocked" 6; at 5 each shows its alert instead and
// changes no flag.
TEST_F(Selection, LockedChoicesShowTheirAlertAt5AndAreTakenAt6) {
    struct Choice {
        const char* card;
        const char* alert;
        const char* frame;  // the highlight it gets when taken
        // Points at the static flag itself, so reading it after the tap gives the new value.
        bool* flag;
    };
    const Choice choices[] = {{"Snow", "Alert1", "Snow/Border", &GC::Snow},
                              {"Desert", "Alert2", "Desert/Border", &GC::Desert},
                              {"Boss", "Alert3", "Boss/Border", &GC::challenge}};
    // Level 5 runs first, before any locked choice has been taken in this test, so a flag found
    // set there cannot be left over from a press at 6.
    for (int unlocked : {5, 6}) {
        for (const Choice& c : choices) {
            SCOPED_TRACE(std::string(c.card) + " at " + std::to_string(unlocked));
            Open(unlocked);
            // Read after Open, which has already preselected Forest and the easy hunt, and before
            // the tap. A locked press must leave both as they are.
            const bool forest = GC::Forest, easy = GC::easy;
            Tap(kModes + "/" + c.card);
            const bool open = unlocked >= 6;
            EXPECT_EQ(Active(kModes + "/" + c.alert), !open);
            EXPECT_EQ(*c.flag, open);
            EXPECT_EQ(Active(kModes + "/" + c.frame), open);
            // The flags form two groups. Taking Snow or Desert has to clear the preselected
            // Forest, and taking the boss hunt has to clear easy.
            if (!open) {
                EXPECT_EQ(GC::Forest, forest);
                EXPECT_EQ(GC::easy, easy);
            } else if (c.flag != &GC::challenge) {
                EXPECT_FALSE(GC::Forest) << "an environment button leaves one environment set";
            } else {
                EXPECT_FALSE(GC::easy);
            }
        }
    }
}

TEST_F(Selection, AnAlertHidesAfterEightSecondsAndASecondPressAddsATimer) {
    Open(0);
    Tap(kModes + "/Snow");
    // The presses come at 0 and 4 seconds, each with its own timer of eight seconds. The alert
    // still shows at 7.9 and is gone at 8.1, hidden by the first timer. The second timer is
    // pending until 12 seconds and has run out at 12.1.
    Seconds(4.f);
    Tap(kModes + "/Snow");
    Seconds(3.9f);
    EXPECT_TRUE(Active(kModes + "/Alert1"));
    Seconds(0.2f);
    EXPECT_FALSE(Active(kModes + "/Alert1")) << "the first timer hides it";
    EXPECT_TRUE(Screen()->IsInvoking("Alert1Off"));
    Seconds(4.f);
    EXPECT_FALSE(Screen()->IsInvoking("Alert1Off"));
}

// The cards' lock marks (first and third child): entries 1 and 3 (Snow, Desert) go at 6,
// entry 2 (the boss hunt) at 10; entry 0 (Forest) never has them.
TEST_F(Selection, CardLocksComeOffAt6And10) {
    struct Case {
        int unlocked;
        bool snowDesertLocked;
        bool bossLocked;
    };
    // The values straddle both limits, 5 and 6 for Snow and Desert, 9 and 10 for the boss hunt.
    // From 6 to 9 the boss card still carries its marks although the choice test above takes that
    // hunt at 6, so marks and taps follow separate limits.
    for (const Case& c : {Case{0, true, true}, Case{5, true, true}, Case{6, false, true},
                          Case{9, false, true}, Case{10, false, false}, Case{59, false, false}}) {
        SCOPED_TRACE(c.unlocked);
        Open(c.unlocked);
        auto* modes = Comp<ModeSelection_KT1>(kSel);
        // The static instance has to be the component of the scene just loaded, not one left from
        // the round before.
        ASSERT_EQ(modes, ModeSelection_KT1::inst.get());
        ASSERT_EQ(modes->levelsContent.size(), 4u);
        // Returns the state of the first mark and checks that the third child agrees, so one
        // result stands for both.
        auto marks = [&](size_t entry) {
            engine::Transform& card = modes->levelsContent[entry]->transform();
            const bool a = card.GetChild(0)->gameObject().activeSelf();
            EXPECT_EQ(a, card.GetChild(2)->gameObject().activeSelf()) << entry;
            return a;
        };
        EXPECT_FALSE(marks(0));
        EXPECT_EQ(marks(1), c.snowDesertLocked);
        EXPECT_EQ(marks(3), c.snowDesertLocked);
        EXPECT_EQ(marks(2), c.bossLocked);
    }
}

TEST_F(Selection, ModeOpenIsKeptWithinOneToThree) {
    struct Case {
        int stored, kept;
    };
    for (const Case& c :
         {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{7, 3}, Case{9, 3}}) {
        PlayerPrefs::SetInt(keys::ModeOpen, c.stored);
        Open(0);
        // The limited value must be written back to the store as well as held by the component: a
        // stored 7 becomes 3 in both places, and -3 becomes 1.
        EXPECT_EQ(PlayerPrefs::GetInt(keys::ModeOpen), c.kept) << c.stored;
        EXPECT_EQ(Comp<ModeSelection_KT1>(kSel)->levelOpen, c.kept) << c.stored;
    }
}

TEST_F(Selection, OpeningTheScreenPreselectsForestAndTheEasyHuntWithoutClearingOthers) {
    Open(6);
    Tap(kModes + "/Snow");
    Tap(kModes + "/Boss");
    // Each tap replaced the preselected choice of its own group, leaving Snow as the only one of
    // the two environments and the boss hunt in place of the easy one.
    EXPECT_TRUE(GC::Snow && GC::challenge);
    EXPECT_FALSE(GC::Forest || GC::easy);
    // Going back and opening the screen again sets Forest and easy once more without clearing Snow
    // and challenge, so each group now has two flags set. Code reading these flags cannot count on
    // just one being true here.
    Tap(kModes + "/BackMain");
    Tap(kMain + "/Play");
    EXPECT_TRUE(GC::Forest && GC::Snow) << "both set until an environment is picked";
    EXPECT_TRUE(GC::easy && GC::challenge);
    // The highlights do not follow the flags: after reopening none is lit, although four of these
    // five choices are set.
    for (const char* f :
         {"Forest/Border", "Snow/Border", "Desert/Border", "Easy/Border", "Boss/Border"})
        EXPECT_FALSE(Active(kModes + "/" + f)) << f;
    // Select opens the Forest panel, then the Snow panel over it, each hiding the others.
    Tap(kModes + "/Easy");
    Tap(kModes + "/Start_button2");
    EXPECT_FALSE(ActiveSelf(kBoards + "/Mission1Levels"));
    EXPECT_TRUE(Active(kBoards + "/Mission2Levels"));
    EXPECT_FALSE(ActiveSelf(kBoards + "/Mission3Levels"));
    EXPECT_TRUE(Active(kBoards + "/loadinglevel"));
    // The loading cover takes itself away without a tap and must be gone within 3.1 seconds.
    Seconds(3.1f);
    EXPECT_FALSE(Active(kBoards + "/loadinglevel"));
}

TEST_F(Selection, SelectButtonsShowOnceAChoiceIsMadeAndSelectOpensTheChosenPanel) {
    Open(0);
    // Nothing has been picked by hand yet. The preselected flags alone must not bring up either
    // Select button.
    EXPECT_FALSE(Active(kModes + "/Start_button1"));
    EXPECT_FALSE(Active(kModes + "/Start_button2"));
    Tap(kModes + "/Forest");
    EXPECT_TRUE(Active(kModes + "/Start_button1"));
    Tap(kModes + "/Easy");
    // Easy leaves num at 2, while the zombie button leaves it at 1. The same Start_button2 is on
    // show after either choice.
    EXPECT_EQ(LevelSelection1_KT1::num, 2);
    Tap(kModes + "/Start_button2");
    EXPECT_TRUE(Active(kBoards + "/Mission1Levels"));
    Tap(kBoards + "/Mission1Levels/Back");  // OnBackButton
    EXPECT_FALSE(ActiveSelf(kBoards + "/Mission1Levels"));
    EXPECT_TRUE(Active(kModes));
}

TEST_F(Selection, ZombieShowsTheGlowAndItsListAtOnceEasyHidesTheGlow) {
    Open(0);
    // Sets the hunt flags by hand to the reverse of what opening the screen preselects, so a
    // zombie button that touched them would be noticed.
    GC::easy = false;
    GC::challenge = true;
    Tap(kModes + "/Zombie");
    EXPECT_EQ(LevelSelection1_KT1::num, 1);
    EXPECT_TRUE(Active(kModes + "/Zombie/Glow"));
    EXPECT_TRUE(Active(kModes + "/zombieLevelSelection"));
    // The zombie list comes up on the tap itself, inside the mode view, without Select and without
    // opening the level boards.
    EXPECT_FALSE(ActiveSelf(kBoards));
    EXPECT_TRUE(GC::challenge && !GC::easy) << "the zombie button leaves the hunt flags";
    EXPECT_TRUE(Active(kModes + "/Start_button2"));
    // Changing from zombie to easy has to undo the earlier choice: the glow goes at once, and
    // Select then closes the night list and opens the boards.
    Tap(kModes + "/Easy");
    EXPECT_FALSE(Active(kModes + "/Zombie/Glow"));
    Tap(kModes + "/Start_button2");
    EXPECT_FALSE(ActiveSelf(kModes + "/zombieLevelSelection"));
    EXPECT_TRUE(ActiveSelf(kBoards));
}

TEST_F(Selection, AZombieLevelStoresItsNumberAndStartsTheNightHuntThreeSecondsLater) {
    Open(0);
    Tap(kModes + "/Zombie");
    Tap(kModes + "/zombieLevelSelection/Level 1");
    // Called directly because on a fresh store night 3 lies under its lock. It comes after the tap
    // on night 1, so the checks also show that the later number replaces the earlier one.
    Screen()->LevelZombiemode(3);  // a later night, as its button would once it opens
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelsZombie), 3);
    EXPECT_EQ(LevelSelection1_KT1::levelnum, 3);
    EXPECT_EQ(LevelSelection1_KT1::mod, 1);
    EXPECT_TRUE(Active(kSel + "/ZombieLoading"));
    // Together the two waits run 174 and 12 frames, 3.1 seconds in all, enough to pass the
    // three-second delay. A failed scene load would be recorded in failures_, which is why it is
    // checked on both sides.
    Seconds(2.9f);
    EXPECT_TRUE(failures_.empty());
    Seconds(0.2f);
    EXPECT_TRUE(failures_.empty());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "AnimalSelection_Kvo 1");
    Load();  // back in the menu the hunt counts as an animal hunt again
    EXPECT_EQ(LevelSelection1_KT1::mod, 0);
}

TEST_F(Selection, LockedNightsAreCoveredSoTheirTapsStopAtTheLock) {
    Open(0);
    Tap(kModes + "/Zombie");
    Frames(1);
    EXPECT_FALSE(Active(kModes + "/zombieLevelSelection/Lock 1"));
    // On a fresh store only night 1 is open, so nights 2 to 10 must each have their lock on show.
    for (int n = 2; n <= 10; ++n)
        EXPECT_TRUE(Active(kModes + "/zombieLevelSelection/Lock " + std::to_string(n))) << n;
    // Sends a real pointer press to the middle of the night's button, so whatever lies on top
    // there receives it. The fixture's Tap would press the button itself and go past the lock.
    auto tap = [&](int night) {
        auto rect = engine::ui::ScreenRectOf(
            *Obj(kModes + "/zombieLevelSelection/Level " + std::to_string(night)));
        ASSERT_TRUE(rect);
        engine::Input::InjectPointerDown(rect->center());
        // Press and release fall in separate frames, so the input code sees the pointer go down
        // before it comes up.
        Frames(1);
        engine::Input::InjectPointerUp(rect->center());
        Frames(1);
    };
    // The locked night has to come first: after night 1 the loading cover is up and a level number
    // is stored, so neither check could show that the lock held.
    tap(2);
    EXPECT_FALSE(Active(kSel + "/ZombieLoading"));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelsZombie), 0);
    tap(1);
    EXPECT_TRUE(Active(kSel + "/ZombieLoading"));
    EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelsZombie), 1);
}

}  // namespace
