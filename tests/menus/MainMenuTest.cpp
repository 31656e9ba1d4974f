// The main menu and its loading screen, on the menu scene from content.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/content/SceneManager.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "menus/MainMenuScript_Kvo.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"
#include "tests/menus/MenuFixture.hpp"

namespace {

using engine::PlayerPrefs;
using namespace menutest;

const std::string kCash = kMain + "/CoinBox/Amount";
const std::string kBar = "Canvas/Loading/BarBack/Bar";
const std::string kPercent = "Canvas/Loading/Percent";

class MainMenu : public MenuScene {
  protected:
    // Asks for the instance on every call, because some tests load the scene several times and a
    // pointer kept across a load would belong to the earlier menu.
    MainMenuScript_Kvo* Menu() { return MainMenuScript_Kvo::instance.get(); }
    float Fill() { return Comp<engine::ui::Image>(kBar)->fillAmount(); }
};

TEST_F(MainMenu, CreatedItFreesTimeClaimsTheInstanceAndCountsHuntsAsAnimalHunts) {
    // These three statics outlive a scene, so they are set before Load to the values a previous
    // hunt could leave. The checks below then show that creating the menu resets them.
    engine::Time::timeScale = 0.0001f;  // as a failure panel leaves it
    LevelSelection1_KT1::mod = 1;       // as a zombie hunt leaves it
    GlobalScripts::once = true;
    Load();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->gameObject().name, "MenuController");
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_EQ(LevelSelection1_KT1::mod, 0);
    EXPECT_FALSE(GlobalScripts::once);
    // The music decodes while frames run, so whether it plays can be judged only after the wait.
    ASSERT_TRUE(WaitForMusic());
    EXPECT_TRUE(Playing("Game Music"));
}

TEST_F(MainMenu, MusicStoppedWhileItDecodesStaysStopped) {
    Load();
    Menu()->OnOK();
    // OnOK came before the decode had been waited for. Waiting here matters: without it the source
    // could be silent just because its data is not ready, and the check below would prove nothing.
    ASSERT_TRUE(WaitForMusic());
    EXPECT_FALSE(Playing("Game Music"));
}

TEST_F(MainMenu, BothNamesOfTheMenuAreTheSameMenu) {
    Load("MainMenu");
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Active(kMain + "/Play"));
    // The scene was loaded above by its short name, while the build list is asked for the long
    // one.
    EXPECT_EQ(engine::SceneManager::BuildIndexOf("MainMenu_Kvo"), 1);
}

TEST_F(MainMenu, CoinBalanceAsDollarsWithoutGroupingFollowsTheStoreEveryFrame) {
    struct Case {
        int coins;
        const char* shown;
    };
    Load();
    for (const Case& c :
         {Case{0, "$ 0"}, Case{15000, "$ 15000"}, Case{1234567, "$ 1234567"}, Case{-20, "$ -20"}}) {
        // The store changes under a running menu and one frame must be enough to show it. The
        // cases take in zero, seven digits without separators, and a negative balance, whose sign
        // comes after the dollar sign.
        PlayerPrefs::SetInt(keys::Coins, c.coins);
        Frames(1);
        EXPECT_EQ(TextAt(kCash), c.shown) << c.coins;
    }
}

TEST_F(MainMenu, AFreshStoreShowsNoCoins) {
    Load();
    EXPECT_EQ(TextAt(kCash), "$ 0");
}

TEST_F(MainMenu, PlayStoresZeroUnderSelectionEveryTimeAndOpensTheSelectionScreen) {
    Load();
    for (int round = 0; round < 2; ++round) {
        // Storing 1 before each press makes the write visible; without it the second round would
        // find the zero left by the first and pass even if Play wrote nothing.
        PlayerPrefs::SetInt(keys::Selection, 1);
        Tap(kMain + "/Play");
        EXPECT_EQ(PlayerPrefs::GetInt(keys::Selection), 0);
        EXPECT_FALSE(ActiveSelf(kMain));
        EXPECT_TRUE(Active(kSel));
        EXPECT_TRUE(Playing("ButtonClickSound"));
        Tap(kModes + "/BackMain");  // OnBackToMain
        EXPECT_TRUE(Active(kMain));
        EXPECT_FALSE(ActiveSelf(kSel));
    }
    PlayerPrefs::SetInt(keys::Selection, 1);
    // Direct calls to the menu's methods must have the same effect as the buttons tapped above.
    Menu()->SelectBtton();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Selection), 0);
    Menu()->Back();
    EXPECT_TRUE(Active(kMain));
}

TEST_F(MainMenu, BackToMainRestoresTheLiveObjectsButTheThird) {
    Load();
    ASSERT_EQ(Menu()->live.size(), 8u);
    for (auto& o : Menu()->live) o->SetActive(false);
    // Entry 2 starts opposite to the others, so all eight have to change: seven go from hidden to
    // shown and the third from shown to hidden. An OnBackToMain that did nothing would fail on
    // each of them.
    Menu()->live[2]->SetActive(true);
    Menu()->OnBackToMain();
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Menu()->live[i]->activeSelf(), i != 2) << i;
}

TEST_F(MainMenu, TheWelcomeHintRemovesItselfAndTheMenuCopesWithItGone) {
    Load();
    Tap(kMain + "/Welcome/Close");  // loadingcustom.LoadIT
    // Gives the removal a frame to take effect. The list keeps its slot for the hint, and the
    // reference in it then tests false, which OnBackToMain has to check before using it.
    Frames(1);
    EXPECT_FALSE(Menu()->live[2]);
    Menu()->OnBackToMain();  // the missing entry is skipped
    EXPECT_TRUE(Active(kMain + "/Play"));
}

TEST_F(MainMenu, ExitDialogStopsTheMusicNoStartsItAgainYesEndsTheGame) {
    Load();
    // The music must be playing first, or finding it silent after the Exit tap would say nothing
    // about the dialog.
    ASSERT_TRUE(WaitForMusic());
    Tap(kMain + "/Exit");
    EXPECT_TRUE(Active("Canvas/ExitPanel"));
    EXPECT_FALSE(Playing("Game Music"));
    Tap("Canvas/ExitPanel/Box/No");
    EXPECT_FALSE(Active("Canvas/ExitPanel"));
    EXPECT_TRUE(Playing("Game Music"));
    EXPECT_FALSE(engine::Application::quitRequested());
    Tap(kMain + "/Exit");
    Tap("Canvas/ExitPanel/Box/Yes");
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenu, PrivacySubPanelHidesTheFiveMainButtonsUntilTheCross) {
    Load();
    const char* buttons[] = {"Play", "Rate", "More", "Privacy", "Exit"};
    Tap(kMain + "/Privacy");
    EXPECT_TRUE(Active(kMain + "/PrivacySubPanel"));
    // The buttons are checked in the hierarchy, so it makes no difference whether they are hidden
    // one by one or through a parent.
    for (const char* b : buttons) EXPECT_FALSE(Active(kMain + "/" + b)) << b;
    Tap(kMain + "/PrivacySubPanel/Cross");
    EXPECT_FALSE(Active(kMain + "/PrivacySubPanel"));
    for (const char* b : buttons) EXPECT_TRUE(Active(kMain + "/" + b)) << b;
}

TEST_F(MainMenu, ContinueAndNewGameLoadTheHuntLaterResetStaysInTheMenu) {
    struct Case {
        // A pointer to member lets one loop drive both methods, each with its own delay in game
        // seconds before the hunt scene comes in.
        void (MainMenuScript_Kvo::*op)();
        float seconds;
    };
    for (const Case& c : {Case{&MainMenuScript_Kvo::OnClickContinue, 10.f},
                          Case{&MainMenuScript_Kvo::OnClickNewGame, 15.f}}) {
        Load();
        GlobalScripts::CurrLevelIndex = 7;
        (Menu()->*c.op)();
        EXPECT_TRUE(Active("Canvas/Loading"));
        // Brackets the delay by 0.2 seconds on each side. For 10 seconds this runs 588 frames,
        // still in the menu, then 24 more to reach 10.2 seconds, by which time the hunt must be
        // active.
        Seconds(c.seconds - 0.2f);
        EXPECT_EQ(SceneName(), "MainMenu_Kvo");
        Seconds(0.4f);
        EXPECT_EQ(SceneName(), "Game_Play_Kvo");
    }
    // The value seen here is left by the last case, so OnClickNewGame has to stay last in the
    // table. The loop sets the index to 7 beforehand, which makes the reset to 0 visible.
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0) << "New game starts at the first level";

    Load();
    GlobalScripts::CurrLevelIndex = 9;
    PlayerPrefs::SetInt(keys::CurrentMission, 4);
    Menu()->OnReset();
    // Longer than the 15 seconds of the slower load above, so a load started by OnReset with
    // either delay would have shown by now.
    Seconds(16.f);
    EXPECT_EQ(SceneName(), "MainMenu_Kvo");
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::CurrentMission), 0);
}

// The bar adds 0.002 in each frame after OnOK: 500 frames to full, the percentage rounded to
// whole numbers, the hunt let in at the end of the frame that fills the bar and not before.
TEST_F(MainMenu, LoadingBarFillsIn500FramesAndHoldsTheHuntUntilFull) {
    Load();
    Menu()->OnOK();
    EXPECT_TRUE(Active("Canvas/Loading"));
    EXPECT_FALSE(ActiveSelf(kMain));
    EXPECT_FALSE(ActiveSelf(kSel));
    EXPECT_FALSE(Playing("Game Music"));
    struct Step {
        int frames;  // since OnOK
        float fill;
        const char* text;
    };
    // The steps sit on both sides of the rounding points: 0.014 is 1.4 percent and shows 1, 0.016
    // is 1.6 and shows 2. At frame 499 the text already reads 100 for 99.8 percent, with one frame
    // still to go.
    const Step steps[] = {{1, 0.002f, "<size=35>0%</size>"},    {2, 0.004f, "<size=35>0%</size>"},
                          {3, 0.006f, "<size=35>1%</size>"},    {7, 0.014f, "<size=35>1%</size>"},
                          {8, 0.016f, "<size=35>2%</size>"},    {250, 0.5f, "<size=35>50%</size>"},
                          {499, 0.998f, "<size=35>100%</size>"}};
    int ran = 0;
    for (const Step& s : steps) {
        // The table counts frames from OnOK, so only the difference is run: going from step 8 to
        // step 250 takes 242 frames.
        Frames(s.frames - ran);
        ran = s.frames;
        ASSERT_EQ(SceneName(), "MainMenu_Kvo") << "frame " << s.frames;
        // Adding 0.002 hundreds of times in floats drifts a little. The tolerance allows for that
        // but is a twentieth of one step, so being a frame early or late still fails.
        EXPECT_NEAR(Fill(), s.fill, 1e-4f) << "frame " << s.frames;
        EXPECT_EQ(TextAt(kPercent), s.text) << "frame " << s.frames;
    }
    ASSERT_TRUE(Menu()->loadOperation());
    EXPECT_FLOAT_EQ(Menu()->loadOperation()->progress(), 0.9f) << "data in, activation held";
    EXPECT_FALSE(Menu()->loadOperation()->allowSceneActivation);
    Frames(1);  // frame 500 fills the bar and lets the hunt in
    EXPECT_EQ(SceneName(), "Game_Play_Kvo");
    EXPECT_TRUE(failures_.empty());
}

TEST_F(MainMenu, ABarFullBeforeTheDataStaysAtAHundredUntilTheSwitch) {
    Load();
    // Filling the bar beforehand takes its 500 frames out of the test, so the data alone decides
    // when the hunt comes in.
    Comp<engine::ui::Image>(kBar)->SetFillAmount(1.f);
    Menu()->OnOK();
    int frames = 0, dataInAt = -1;
    // The frame limit ends the loop if the scene never switches; the scene name check after it
    // then fails instead of the test hanging.
    while (SceneName() == "MainMenu_Kvo" && frames < 100000) {
        Frames(1);
        ++frames;
        // Once the hunt is active the menu's objects are no longer in the active scene, and
        // looking up the percentage text would count as a failure.
        if (SceneName() != "MainMenu_Kvo") break;
        EXPECT_EQ(TextAt(kPercent), "<size=35>100%</size>");
        // Keeps only the first frame at which progress reached 0.9, where it rests while
        // activation is held. If that is never seen, the value stays -1 and the comparison below
        // fails.
        if (dataInAt < 0 && Menu()->loadOperation()->progress() >= 0.9f) dataInAt = frames;
    }
    EXPECT_EQ(SceneName(), "Game_Play_Kvo");
    EXPECT_EQ(frames, dataInAt + 1) << "the hunt comes in the frame after its data is loaded";
}

}  // namespace
