// The end of a level on the HUD as the hunting scene binds it: which kills win or lose, the
// delays, the story typed before the success panel, the progress keys each board raises, and
// the failure panel's scale.
#include <vector>

#include "HuntRigFixture.hpp"
#include "engine/ui/Image.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/LevelsContoller_KT1.hpp"
#include "shooting/Gun.hpp"
#include "shooting/bulletRayHit.hpp"
#include "state/GlobalScripts.hpp"
#include "targets/DamageManager.hpp"

namespace hudtest {
namespace {

using engine::PlayerPrefs;
using engine::Time;

class HudResults : public HuntRig {
  protected:
    // A level with target `target`: the HUD loaded, the briefing dismissed.
    void Play(int level, int target) {
        GlobalScripts::CurrLevelIndex = level;
        Load();
        hud_->kills.assign(60, 1);
        hud_->kills[size_t(level)] = target;
        Frames(2);
        hud_->OnObjectiveOk();
    }
    void Kill() {
        DamageManager::KilledAnimal += 1;
        hud_->Complete_level();
    }
    enum class Outcome { Success, Failure, Nothing };
    Outcome Pending() const {
        if (hud_->IsInvoking("Lev_Com_Wait")) return Outcome::Success;
        if (hud_->IsInvoking("Lev_Fail_Wait")) return Outcome::Failure;
        return Outcome::Nothing;
    }
};

TEST_F(HudResults, TheKillThatReachesTheTargetDecides) {
    struct Case {
        int level;
        bool boss;
        bool head, body, heart, lungs, brain, infrared;
        Outcome outcome;
        bool clockStops;
    };
    const std::vector<Case> cases{
        // The animal hunt: any kill for 0-29, a head shot for 30-44, a body shot from 45.
        {0, false, false, false, false, false, false, false, Outcome::Success, true},
        {35, false, true, false, false, false, false, false, Outcome::Success, false},
        {35, false, false, true, false, false, false, false, Outcome::Failure, false},
        {50, false, true, false, false, false, false, false, Outcome::Failure, false},
        {50, false, false, true, false, false, false, false, Outcome::Success, false},
        // The boss hunt: the block's organ and the infrared view together.
        {7, true, false, false, false, true, false, true, Outcome::Success, true},
        {7, true, false, false, false, true, false, false, Outcome::Nothing, true},
        {12, true, false, false, false, false, true, false, Outcome::Nothing, true},
        {53, true, false, false, false, true, false, true, Outcome::Success, true},
        {53, true, false, false, true, false, false, true, Outcome::Nothing, true},
        {2, true, false, false, false, false, false, false, Outcome::Failure, true},
        {40, true, false, false, false, false, true, true, Outcome::Success, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.boss ? " boss" : ""));
        ResetGameStatics();
        Game_Controller_KT1::Forest = true;
        Game_Controller_KT1::challenge = c.boss;
        Play(c.level, 1);
        LevelsContoller_KT1 controller;  // the level controller's infrared state
        controller.isInfrared = c.infrared;
        LevelsContoller_KT1::instance = &controller;
        bulletRayHit::Head_s = c.head;
        bulletRayHit::Body_s = c.body;
        bulletRayHit::Heart_s = c.heart;
        bulletRayHit::lung_s = c.lungs;
        bulletRayHit::brain_s = c.brain;
        Kill();
        LevelsContoller_KT1::instance = nullptr;
        EXPECT_EQ(Pending(), c.outcome);
        EXPECT_EQ(GlobalScripts::GameStarted, !c.clockStops);
        EXPECT_EQ(GlobalScripts::timeOver, c.clockStops);
        hud_->CancelInvoke();
    }
}

TEST_F(HudResults, KillsBelowTheTargetChangeNothing) {
    Play(10, 3);
    Kill();
    Kill();
    EXPECT_EQ(Pending(), Outcome::Nothing);
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_FALSE(hud_->GoodJobText->gameObject().activeSelf());
    Kill();
    EXPECT_EQ(Pending(), Outcome::Success);
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_TRUE(hud_->GoodJobText->gameObject().activeSelf());
}

TEST_F(HudResults, SuccessTypesTheStoryThenShowsThePanel) {
    Game_Controller_KT1::Forest = true;
    Play(0, 1);
    hud_->story = "Well shot";
    Kill();
    Frames(170);  // under the 3 seconds
    EXPECT_FALSE(Active("HUD/Canvas/GoodJobPanel"));
    Frames(15);
    ASSERT_TRUE(Active("HUD/Canvas/GoodJobPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.001f);
    // One letter each 0.125 real seconds, whatever the scale.
    RealSeconds(0.5f);
    const std::string typed = hud_->GoodJobText->text;
    EXPECT_GE(typed.size(), 3u);
    EXPECT_LE(typed.size(), 5u);
    EXPECT_EQ(typed, std::string("Well shot").substr(0, typed.size()));
    EXPECT_EQ(TextAt("HUD/Canvas/GoodJobPanel/Box/KillText"), "KILLS 1/1");
    RealSeconds(1.f);
    EXPECT_FALSE(Active("HUD/Canvas/GoodJobPanel"));
    EXPECT_TRUE(Active("HUD/Canvas/SuccessPanel"));
    EXPECT_EQ(hud_->GoodJobText->text, "");
    EXPECT_EQ(hud_->i, 9);
    EXPECT_EQ(PlayerPrefs::GetInt("Pressed"), 1);
}

TEST_F(HudResults, EachBoardRaisesItsOwnProgress) {
    struct Case {
        bool forest, snow, desert;
        int level;
        int unlocked, unlocked1, unlocked2;  // before
        int unlockedAfter, unlocked1After, unlocked2After;
    };
    const std::vector<Case> cases{
        {true, false, false, 5, 5, 0, 0, 6, 0, 0},  // opens Snow, Desert and the boss hunt
        {true, false, false, 2, 7, 0, 0, 7, 0, 0},  // a replay opens nothing
        {false, true, false, 3, 9, 3, 3, 9, 4, 3},  // Snow raises the second board
        {false, false, true, 4, 9, 4, 4, 9, 5, 5},  // Desert raises "Unlocked1" and "Unlocked2"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ResetGameStatics();
        PlayerPrefs::DeleteAll();
        Game_Controller_KT1::Forest = c.forest;
        Game_Controller_KT1::Snow = c.snow;
        Game_Controller_KT1::Desert = c.desert;
        PlayerPrefs::SetInt("Unlocked", c.unlocked);
        PlayerPrefs::SetInt("Unlocked1", c.unlocked1);
        PlayerPrefs::SetInt("Unlocked2", c.unlocked2);
        Play(c.level, 1);
        hud_->Level_Completed();
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), c.unlockedAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked1"), c.unlocked1After);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked2"), c.unlocked2After);
        // A second success in the same level raises nothing more.
        hud_->Level_Completed();
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked"), c.unlockedAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked1"), c.unlocked1After);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked2"), c.unlocked2After);
    }
}

TEST_F(HudResults, FailureHidesTheCrosshairsThenShowsThePanel) {
    Game_Controller_KT1::challenge = true;
    Play(2, 1);
    ASSERT_TRUE(Gun::instance);
    for (auto& reticle : Gun::instance->crossHairOwnUse) reticle->gameObject().SetActive(true);
    Kill();  // neither the heart nor the infrared view
    Frames(95);
    for (auto& reticle : Gun::instance->crossHairOwnUse)
        EXPECT_FALSE(reticle->gameObject().activeSelf());
    EXPECT_FALSE(Active("HUD/Canvas/FailedPanel"));
    Frames(90);
    EXPECT_TRUE(Active("HUD/Canvas/FailedPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);
    Frames(60);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.0001f);  // held with the rifle running
}

TEST_F(HudResults, AnEmptyStoryShowsTheSuccessPanelAtOnce) {
    Play(0, 1);
    hud_->story.clear();
    hud_->Level_Completed();
    Frames(1);
    EXPECT_TRUE(Active("HUD/Canvas/SuccessPanel"));
    EXPECT_FALSE(Active("HUD/Canvas/GoodJobPanel"));
}

}  // namespace
}  // namespace hudtest
