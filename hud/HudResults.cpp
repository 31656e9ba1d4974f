// The gameplay HUD's end of a level: after each kill it decides whether the level is won, lost
// or still open, schedules the outcome, types the success story, shows the result panels and
// advances the saved progress that opens the next level.
#include "engine/content/SceneManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/LevelsContoller_KT1.hpp"
#include "shooting/Gun.hpp"
#include "shooting/bulletRayHit.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"
#include "state/TimeScaleRule.hpp"
#include "targets/DamageManager.hpp"

namespace {

constexpr float kOutcomeDelay = 3.f;
constexpr float kCrosshairDelay = 1.5f;
constexpr float kStoryLetter = 0.125f;
constexpr float kSuccessScale = 0.001f;
constexpr float kFailureScale = 0.0001f;
constexpr int kLastBossLevel = 59;

// The organ a boss level asks for: blocks of five, heart, lungs, brain in turn.
bool RequiredOrganStruck(int level) {
    switch ((level / 5) % 3) {
        case 0:
            return bulletRayHit::Heart_s;
        case 1:
            return bulletRayHit::lung_s;
        default:
            return bulletRayHit::brain_s;
    }
}

bool InfraredOn() {
    LevelsContoller_KT1* level = LevelsContoller_KT1::instance.get();
    return level && level->isInfrared;
}

// Raises a board's progress key by one when the level just won is its highest open one.
void Advance(const char* key, int level) {
    const int stored = engine::PlayerPrefs::GetInt(key);
    if (stored <= level) engine::PlayerPrefs::SetInt(key, stored + 1);
}

}  // namespace

void GamePlay_UI_Handler_KT1::Complete_level() {
    const int n = GlobalScripts::CurrLevelIndex;
    if (DamageManager::KilledAnimal < KillTarget()) return;
    auto scheduleSuccess = [this] { Invoke("Lev_Com_Wait", kOutcomeDelay); };
    auto scheduleFailure = [this] {
        Invoke("Lev_Fail_Text", kCrosshairDelay);
        Invoke("Lev_Fail_Wait", kOutcomeDelay);
    };
    if (Game_Controller_KT1::challenge) {
        GlobalScripts::GameStarted = false;
        GlobalScripts::timeOver = true;
        if (n < 0 || n > kLastBossLevel) return;
        const bool organ = RequiredOrganStruck(n);
        const bool infrared = InfraredOn();
        if (organ && infrared) scheduleSuccess();
        if (!organ && !infrared) scheduleFailure();
        return;
    }
    if (n < 30) {
        GlobalScripts::GameStarted = false;
        GlobalScripts::timeOver = true;
        if (GoodJobText) GoodJobText->gameObject().SetActive(true);
        scheduleSuccess();
    } else if (n < 45) {
        // A shot counts for the organ it crosses, so the brain (inside the head) is a head shot
        // here, as the heart and lungs (inside the body) are body shots below.
        if (bulletRayHit::Head_s || bulletRayHit::brain_s)
            scheduleSuccess();
        else
            scheduleFailure();
    } else {
        if (bulletRayHit::Body_s || bulletRayHit::Heart_s || bulletRayHit::lung_s)
            scheduleSuccess();
        else
            scheduleFailure();
    }
}

void GamePlay_UI_Handler_KT1::Lev_Com_Wait() {
    Level_Completed();
}

void GamePlay_UI_Handler_KT1::Lev_Fail_Wait() {
    Level_Failed();
}

void GamePlay_UI_Handler_KT1::Lev_Fail_Text() {
    Gun* gun = Gun::instance.get();
    if (!gun) return;
    for (size_t k = 0; k < 3 && k < gun->crossHairOwnUse.size(); ++k)
        if (engine::ui::Image* image = gun->crossHairOwnUse[k].get())
            image->gameObject().SetActive(false);
}

void GamePlay_UI_Handler_KT1::Level_Completed() {
    const int n = GlobalScripts::CurrLevelIndex;
    StartCoroutine(success_delay());
    timescale::Hold(timescale::Holder::Result, kSuccessScale);
    // Each environment flag is tested by itself, as the menus leave them.
    if (Game_Controller_KT1::Forest)
        Advance(keys::Unlocked, n);
    else
        Advance(keys::Unlocked1, n);
    if (Game_Controller_KT1::Desert) Advance(keys::Unlocked2, n);
    engine::PlayerPrefs::SetInt(keys::Pressed, 1);
    ReportLevelEvent("GamePlay_Success", n);
}

engine::Routine GamePlay_UI_Handler_KT1::success_delay() {
    if (GoodJobPanel) GoodJobPanel->SetActive(true);
    // The story is typed where the player can read it, whichever rule decided the level (only
    // the first levels' rule shows the label when the kill lands).
    if (GoodJobText) GoodJobText->gameObject().SetActive(true);
    for (char c : story) {
        if (GoodJobText) GoodJobText->text.push_back(c);
        ++i;
        co_await engine::WaitForSecondsRealtime{kStoryLetter};
    }
    if (i != static_cast<int>(story.size())) co_return;
    if (GoodJobText) {
        GoodJobText->gameObject().SetActive(false);
        GoodJobText->text.clear();
    }
    if (GoodJobPanel) GoodJobPanel->SetActive(false);
    if (successPanel) successPanel->SetActive(true);
}

void GamePlay_UI_Handler_KT1::Level_Failed() {
    hudsound::StopEnvironment();
    // The player's death holds the scale at 0; the failure panel does not lift that.
    if (!timescale::IsHeldBy(timescale::Holder::Death))
        timescale::Hold(timescale::Holder::Result, kFailureScale);
    if (failedPanel) failedPanel->SetActive(true);
}

void GamePlay_UI_Handler_KT1::OnTapRestart_Success() {
    Button_Click();
    hudsound::PlayEnvironment();
    timescale::Release(timescale::Holder::Result, 1.f);
    DamageManager::KilledAnimal = 0;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}
