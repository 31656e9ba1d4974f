// The gameplay HUD on the rig as the hunting scene binds it: the rifle chosen in the shop in the
// player's hands, the kill and coin texts, the objective panel, pause and resume with the rifle
// running, next level, restart and home, and the hunt pausing when the game loses the focus.
#include <vector>

#include "HuntSceneFixture.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/EventRecord.hpp"
#include "engine/core/Log.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/Guns_Selection_KT1.hpp"
#include "shooting/Gun.hpp"
#include "shooting/GunHanddle.hpp"
#include "state/GlobalScripts.hpp"
#include "targets/DamageManager.hpp"

namespace hudtest {
namespace {

using engine::Time;

// Drives the gameplay HUD through its own tap handlers and reads the outcome from the game
// statics, the time scale, the panels and the active scene. What the menus would have left, such
// as the chosen rifle or the board, is set before Load(), and frames are then stepped so the HUD
// can react. Tests that loop over cases reset the statics first, because statics outlive a scene
// load and one case would colour the next. Where the hunt must be running, OnObjectiveOk()
// dismisses the briefing before the step under test.
class HudFlow : public HuntScene {};

TEST_F(HudFlow, OnlyTheRifleChosenInTheShopIsInHand) {
    for (int chosen = 0; chosen < 6; ++chosen) {
        SCOPED_TRACE(chosen);
        ResetGameStatics();
        // Set between the reset and Load(), so that the choice survives the reset and is in place
        // when the scene binds its rifle.
        Guns_Selection_KT1::g_no = chosen;
        Load();
        Frames(3);
        // The loops below index all three lists from 0 to 5, so a shorter list has to stop the
        // test here instead of being read past its end.
        ASSERT_EQ(hud_->GunsModel.size(), 6u);
        ASSERT_EQ(hud_->GunsBolt.size(), 6u);
        ASSERT_EQ(hud_->DummyGuns.size(), 6u);
        for (int n = 0; n < 6; ++n) {
            EXPECT_EQ(hud_->GunsModel[size_t(n)]->activeInHierarchy(), n == chosen) << n;
            EXPECT_EQ(hud_->GunsBolt[size_t(n)]->activeInHierarchy(), n == chosen) << n;
            // The dummy's own flag is compared, not its state in the hierarchy, so a hidden parent
            // does not affect the result.
            EXPECT_EQ(hud_->DummyGuns[size_t(n)]->activeSelf(), n == chosen) << n;
        }
        // The rig's handler takes the rifle in hand, and it is the rifle the scene runs.
        ASSERT_TRUE(GunHanddle::instance && GunHanddle::instance->CurrentGun);
        EXPECT_EQ(&GunHanddle::instance->CurrentGun->gameObject(),
                  hud_->GunsModel[size_t(chosen)].get());
        ASSERT_TRUE(Gun::instance);
        EXPECT_EQ(&Gun::instance->gameObject(), hud_->GunsModel[size_t(chosen)].get());
    }
}

TEST_F(HudFlow, KillAndCoinTextsFollowTheHunt) {
    engine::PlayerPrefs::SetInt("Coins", 1250);
    GlobalScripts::CurrLevelIndex = 12;
    Load();
    // The table belongs to the loaded HUD and is indexed by level, so the target is written after
    // Load(). Level 12 with a target of 5 and 2 kills reads "2/5".
    hud_->kills[12] = 5;
    DamageManager::KilledAnimal = 2;
    Frames(1);
    EXPECT_EQ(TextAt("HUD/Canvas/TopBar/HuntedAnimal"), "2/5");
    EXPECT_EQ(TextAt("HUD/Canvas/TopBar/Cash"), "$ 1250");
    // A level index past the table shows a target of 0, never reads past it.
    GlobalScripts::CurrLevelIndex = 90;
    Frames(1);
    EXPECT_EQ(TextAt("HUD/Canvas/TopBar/HuntedAnimal"), "2/0");
}

// The cartridges of the rifle in hand: as many places as its magazine holds, the loaded ones
// in brass.
TEST_F(HudFlow, CartridgesCountTheRifleInHand) {
    for (int chosen : {0, 4}) {
        SCOPED_TRACE(chosen);
        ResetGameStatics();
        Guns_Selection_KT1::g_no = chosen;
        Load();
        Frames(2);
        Gun* gun = Gun::instance.get();
        ASSERT_TRUE(gun);
        // Two rounds short of full gives all three kinds of place. With a ClipSize of 5, Clip is
        // 3: places 0 to 2 are loaded, 3 and 4 are shown but spent, and 5 to 11 are hidden.
        gun->Clip = gun->ClipSize - 2;
        Frames(2);
        engine::GameObject* ammo = Find("HUD/Canvas/TopBar/Ammo");
        ASSERT_TRUE(ammo);
        // Goes through the parent's transform because a search by name finds shown objects only,
        // and the places past the magazine are hidden. Round0 to Round11 must all exist under
        // Ammo, as the result is dereferenced unchecked.
        auto place = [ammo](int n) {
            return &ammo->transform().Find("Round" + std::to_string(n))->gameObject();
        };
        auto loaded = [](engine::GameObject* go) {
            return go->GetComponent<engine::ui::Image>()->color.a > 0.5f;
        };
        for (int n = 0; n < 12; ++n) {
            EXPECT_EQ(place(n)->activeSelf(), n < gun->ClipSize) << n;
            if (n < gun->ClipSize) {
                EXPECT_EQ(loaded(place(n)), n < gun->Clip) << n;
            }
        }
        // The chambered round is drawn apart from the magazine, so taking two from Clip must leave
        // it in brass.
        EXPECT_TRUE(loaded(Find("HUD/Canvas/TopBar/Ammo/Chamber")));
        EXPECT_EQ(TextAt("HUD/Canvas/TopBar/Ammo/Spare"),
                  gun->InfinityAmmo ? "" : "+" + std::to_string(gun->AmmoPack));
    }
}

TEST_F(HudFlow, ObjectiveOkStartsTheClockAndTheTutorialOnlyOnce) {
    struct Case {
        int tutorialPref;
        bool tutorialRuns;
    };
    // A stored 0 means the tutorial is still to be shown, and 1 that it has been done.
    for (Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.tutorialPref);
        ResetGameStatics();
        engine::PlayerPrefs::SetInt("Tutorial", c.tutorialPref);
        Load();
        Frames(2);
        EXPECT_TRUE(Active("HUD/Canvas/ObjectivePanel"));
        EXPECT_EQ(Active("HUD/Canvas/Tutorial0"), c.tutorialRuns);
        // Forced to true so that the check below proves the OK tap clears it, rather than finding
        // it false already.
        GlobalScripts::timeOver = true;
        hud_->OnObjectiveOk();
        EXPECT_TRUE(GlobalScripts::GameStarted);
        EXPECT_FALSE(GlobalScripts::timeOver);
        EXPECT_FALSE(Active("HUD/Canvas/ObjectivePanel"));
        // Just over five real seconds takes the tutorial from its first overlay to the pair shown
        // together, Tutorial1 and Tutorial2. With the tutorial already done, the same wait must
        // not bring up that pair.
        RealSeconds(5.2f);
        EXPECT_EQ(Active("HUD/Canvas/Tutorial1") && Active("HUD/Canvas/Tutorial2"), c.tutorialRuns);
        EXPECT_FALSE(Active("HUD/Canvas/Tutorial0"));
    }
}

TEST_F(HudFlow, PauseHoldsTheScaleWithTheRifleRunningAndResumeGivesItBack) {
    Game_Controller_KT1::Forest = true;
    Load();
    Frames(2);
    hud_->OnObjectiveOk();
    Frames(2);
    // A disabled rifle would make the long check below meaningless, since the point is that the
    // scale holds while the rifle's own updates run.
    ASSERT_TRUE(Gun::instance && Gun::instance->isActiveAndEnabled());
    hud_->OnTapPause();
    EXPECT_TRUE(Active("HUD/Canvas/PausePanel"));
    EXPECT_FALSE(GlobalScripts::GameStarted);
    // The scale is checked after each of the 600 frames, so even one frame in which something else
    // writes it is caught, and the assertion stops there with the frame number.
    for (int f = 0; f < 600; ++f) {
        Frames(1);
        ASSERT_FLOAT_EQ(Time::timeScale, 0.001f) << "frame " << f;
    }
    hud_->OnTapResume();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(Active("HUD/Canvas/PausePanel"));
    // Further frames show that the restored scale stays and the pause value does not come back.
    Frames(5);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST_F(HudFlow, ResumeWithoutAPauseLeavesTheHuntAlone) {
    Load();
    Frames(2);
    hud_->OnObjectiveOk();
    // The deep slow motion of a followed shot, as the time controller holds it.
    Time::timeScale = 0.01f;
    GlobalScripts::GameStarted = false;  // e.g. the kill target just reached
    hud_->OnTapResume();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_FALSE(Active("HUD/Canvas/PausePanel"));
}

// Resume restores the scale that was in force when the pause began, not a fixed 1: here 0.01 drops
// to 0.001 and returns to 0.01.
TEST_F(HudFlow, APauseDuringAFollowedShotGivesTheSlowMotionBack) {
    Load();
    Frames(2);
    hud_->OnObjectiveOk();
    Time::timeScale = 0.01f;
    hud_->OnTapPause();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    hud_->OnTapResume();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
}

TEST_F(HudFlow, ResumePlaysTheSoundOfEverySetEnvironment) {
    Game_Controller_KT1::Forest = true;
    Game_Controller_KT1::Desert = true;
    Load();
    Frames(2);
    hud_->OnObjectiveOk();
    hud_->OnTapPause();
    hud_->OnTapResume();
    // An object that is not found counts as silent, while one that is found must carry an
    // AudioSource.
    auto playing = [](const char* name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->GetComponent<engine::AudioSource>()->isPlaying();
    };
    EXPECT_TRUE(playing("Forest sound"));
    EXPECT_TRUE(playing("Desert sound"));
    EXPECT_FALSE(playing("snow sound"));
}

TEST_F(HudFlow, NextAdvancesOrReturnsToTheMenu) {
    struct Case {
        const char* board;
        int level;
        bool toMenu;
        int levelAfter;
        bool reported;
    };
    // Forest ends at index 59 and Snow at 14. Before the end the index goes up by one and the
    // scene reloads; at the end it stays and the menu opens. The event carries the index after the
    // tap, so 58 reports GamePlay_Next_59, and the Snow cases expect no event.
    const std::vector<Case> cases{
        {"Forest", 58, false, 59, true},
        {"Forest", 59, true, 59, true},
        {"Snow", 3, false, 4, false},
        {"Snow", 14, true, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.level));
        ResetGameStatics();
        // The cases share one fixture, so a message left by a case that went to the menu would
        // fail the emptiness check of the next reload.
        loadFailure_.clear();
        (std::string(c.board) == "Forest" ? Game_Controller_KT1::Forest
                                          : Game_Controller_KT1::Snow) = true;
        GlobalScripts::CurrLevelIndex = c.level;
        DamageManager::KilledAnimal = 3;
        Load();
        Frames(2);
        // Kept for comparing addresses only. Once the scene has reloaded, the old HUD has been
        // replaced and neither this pointer nor hud_ may be followed.
        GamePlay_UI_Handler_KT1* before = hud_;
        engine::LogCapture log;
        hud_->OnTapNext();
        EXPECT_EQ(GlobalScripts::CurrLevelIndex, c.levelAfter);
        EXPECT_EQ(DamageManager::KilledAnimal, c.toMenu ? 3 : 0);
        // The index and the kill count change within the tap itself, whereas the scene change is
        // looked for one frame later.
        Frames(1);
        if (c.toMenu) {
            EXPECT_EQ(ActiveSceneName(), "MainMenu_Kvo") << loadFailure_;
        } else {
            EXPECT_TRUE(loadFailure_.empty()) << loadFailure_;
            EXPECT_EQ(ActiveSceneName(), kScene);
            EXPECT_NE(GamePlay_UI_Handler_KT1::instance.get(), before);  // a fresh HUD
        }
        EXPECT_EQ(engine::EventRecord::Has("GamePlay_Next_" + std::to_string(c.levelAfter)),
                  c.reported);
    }
}

TEST_F(HudFlow, RestartFromThePauseShowsTheBarAndReloadsAfterItFills) {
    Load();
    Frames(2);
    hud_->OnObjectiveOk();
    hud_->OnTapPause();
    DamageManager::KilledAnimal = 2;
    GamePlay_UI_Handler_KT1* before = hud_;
    hud_->OnTapRestart();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(Active("HUD/Canvas/PausePanel"));
    EXPECT_TRUE(Active("HUD/Canvas/LoadingPanel"));
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    // The two waits bracket the reload between 10 and 10.7 real seconds. At 10 the old HUD is
    // still the instance, so its bar can be read through hud_; after the second wait it has been
    // replaced.
    RealSeconds(10.f);
    EXPECT_EQ(GamePlay_UI_Handler_KT1::instance.get(), before);  // still filling
    EXPECT_GT(hud_->loadingimage->fillAmount(), 0.9f);
    RealSeconds(0.7f);
    EXPECT_NE(GamePlay_UI_Handler_KT1::instance.get(), before);
    EXPECT_EQ(ActiveSceneName(), kScene);
}

TEST_F(HudFlow, HomeGoesToTheMenuAndClearsTheKills) {
    Load();
    Frames(2);
    DamageManager::KilledAnimal = 4;
    hud_->OnTapHome();
    // Going home clears the count, unlike Next on the last level, which leaves it as it was.
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    Frames(1);
    EXPECT_EQ(ActiveSceneName(), "MainMenu_Kvo") << loadFailure_;
}

// The window losing the focus or the app going to the background during play pauses the hunt
// as the pause button does and keeps the progress; in the briefing, a pause or a result panel
// nothing changes.
TEST_F(HudFlow, LosingTheFocusPausesOnlyDuringPlay) {
    enum class When { Briefing, Playing, Paused, Failed, Success };
    struct Case {
        When when;
        bool viaBackground;
        bool pauses;
    };
    const std::vector<Case> cases{
        {When::Playing, false, true}, {When::Playing, true, true},  {When::Briefing, false, false},
        {When::Paused, false, false}, {When::Failed, false, false}, {When::Success, true, false},
    };
    for (const Case& c : cases) {
        // Packs both fields into one number: the state times ten, plus one for the background
        // route. Success through the background shows as 41, Playing through the focus as 10.
        SCOPED_TRACE(static_cast<int>(c.when) * 10 + c.viaBackground);
        ResetGameStatics();
        // The time scale rule and the focus state are reset as well as the statics, so that a case
        // does not start with the pause or failure scale of the one before.
        timescale::Reset();
        engine::Application::ResetFocusState();
        Load();
        Frames(2);
        if (c.when != When::Briefing) hud_->OnObjectiveOk();
        if (c.when == When::Paused) hud_->OnTapPause();
        if (c.when == When::Failed) hud_->Level_Failed();
        // The panel is opened directly without finishing a level, so the hunt still counts as
        // started and the open panel alone has to hold the pause back.
        if (c.when == When::Success) hud_->successPanel->SetActive(true);
        // Taken after the state is set up, because the states differ in scale: a pause already
        // holds 0.001, for example, and must keep it.
        const float scaleBefore = Time::timeScale;
        const bool startedBefore = GlobalScripts::GameStarted;
        // Capture begins after the set-up, so the Paused case's own tap is not mistaken for a
        // pause caused by losing the focus.
        engine::LogCapture log;
        if (c.viaBackground)
            engine::Application::NotifyPause(true);
        else
            engine::Application::NotifyFocus(false);
        Frames(1);
        if (c.pauses) {
            EXPECT_TRUE(Active("HUD/Canvas/PausePanel"));
            EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
            EXPECT_FALSE(GlobalScripts::GameStarted);
            EXPECT_TRUE(engine::EventRecord::Has("GamePlay_Pause_0"));
        } else {
            EXPECT_FLOAT_EQ(Time::timeScale, scaleBefore);
            EXPECT_EQ(GlobalScripts::GameStarted, startedBefore);
            EXPECT_FALSE(log.contains("GamePlay_Pause"));
        }
        // Coming back leaves the pause panel up: the player resumes when ready.
        if (c.viaBackground)
            engine::Application::NotifyPause(false);
        else
            engine::Application::NotifyFocus(true);
        Frames(3);
        if (c.pauses) {
            EXPECT_TRUE(Active("HUD/Canvas/PausePanel"));
            EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
        }
    }
}

}  // namespace
}  // namespace hudtest
