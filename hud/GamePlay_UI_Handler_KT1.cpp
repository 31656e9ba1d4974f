/*
 * Runs the hunt's HUD: the chosen rifle's models, kill and cash labels, pausing, and the ways out
 * of a level. Button handlers are reached by their reflected names. Pausing is tracked in paused_
 * together with a time scale hold, and each way out of the pause releases that hold and clears the
 * flag. A restart only raises loading; Update then fills the bar and starts Loading_off, which
 * reloads the scene. Kill count and level index are statics, so they outlive a reload and are
 * changed by hand here.
 */
#include "hud/GamePlay_UI_Handler_KT1.hpp"

#include "ads/CustomAnalytics.hpp"

#include <fmt/format.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/TutorialHandler.hpp"
#include "menus/Guns_Selection_KT1.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"
#include "state/TimeScaleRule.hpp"
#include "targets/DamageManager.hpp"

LONGSHOT_COMPONENT(GamePlay_UI_Handler_KT1, engine::Behaviour)

namespace {

// Small but above zero: a pause slows time to a thousandth instead of stopping it.
constexpr float kPausedScale = 0.001f;
constexpr float kLoadingSeconds = 10.f;  // a full restart bar
// At these level indices or above, OnTapNext goes to the main menu instead of stepping on.
constexpr int kForestLast = 59;
constexpr int kSnowDesertLast = 14;

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
// Asks for the state in the hierarchy, so a panel that is on under an inactive parent does not
// count as showing.
bool Showing(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}
// Looks the object up by name on each call. A missing object or audio source is passed over
// silently, so a scene need not contain each sound.
void PlayAudioOf(const char* name, bool play) {
    engine::GameObject* go = engine::GameObject::Find(name);
    engine::AudioSource* audio = go ? go->GetComponent<engine::AudioSource>() : nullptr;
    if (!audio) return;
    if (play)
        audio->Play();
    else
        audio->Stop();
}
void EnvironmentSounds(bool play) {
    if (Game_Controller_KT1::Snow) PlayAudioOf("snow sound", play);
    if (Game_Controller_KT1::Forest) PlayAudioOf("Forest sound", play);
    if (Game_Controller_KT1::Desert) PlayAudioOf("Desert sound", play);
}
// Levels share a scene: OnTapNext raises the static level index and reloads the same scene to get
// the next level.
void ReloadCurrentScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

}  // namespace

namespace hudsound {
void StopEnvironment() {
    EnvironmentSounds(false);
}
void PlayEnvironment() {
    EnvironmentSounds(true);
}
void Click() {
    PlayAudioOf("Button Click", true);
}
}  // namespace hudsound

void ReportLevelEvent(std::string_view level, int levelNo) {
    CustomAnalytics::logLevelStarted(std::string(level), std::to_string(levelNo));
}

// These strings are what content bindings and start-by-name calls look up, so renaming one breaks
// the content that uses it. Entries registered with routine are coroutines, which a binding starts
// instead of calling directly.
void GamePlay_UI_Handler_KT1::Reflect(engine::TypeBuilder<GamePlay_UI_Handler_KT1>& t) {
    using H = GamePlay_UI_Handler_KT1;
    t.field("hitText", &H::hitText)
        .field("ScoreText", &H::ScoreText)
        .field("successPanel", &H::successPanel)
        .field("failedPanel", &H::failedPanel)
        .field("pausedPanel", &H::pausedPanel)
        .field("loadingPanel", &H::loadingPanel)
        .field("UICanvas", &H::UICanvas)
        .field("ObjectivePanel", &H::ObjectivePanel)
        .field("GunsModel", &H::GunsModel)
        .field("GunsBolt", &H::GunsBolt)
        .field("DummyGuns", &H::DummyGuns)
        .field("HuntedAnimal", &H::HuntedAnimal)
        .field("Cash", &H::Cash)
        .field("kills", &H::kills)
        .field("loading", &H::loading)
        .field("loadingimage", &H::loadingimage)
        .field("BloodImage", &H::BloodImage)
        .field("GoodJobPanel", &H::GoodJobPanel)
        .field("GoodJobText", &H::GoodJobText)
        .field("story", &H::story)
        .field("i", &H::i)
        .method("OnObjectiveOk", &H::OnObjectiveOk)
        .method("OnTapPause", &H::OnTapPause)
        .method("OnTapResume", &H::OnTapResume)
        .method("OnTapRestart", &H::OnTapRestart)
        .method("OnTapNext", &H::OnTapNext)
        .method("OnTapHome", &H::OnTapHome)
        .method("Button_Click", &H::Button_Click)
        .routine("Loading_off", &H::Loading_off)
        .method("Complete_level", &H::Complete_level)
        .method("Lev_Com_Wait", &H::Lev_Com_Wait)
        .method("Lev_Fail_Wait", &H::Lev_Fail_Wait)
        .method("Lev_Fail_Text", &H::Lev_Fail_Text)
        .method("Level_Completed", &H::Level_Completed)
        .method("Level_Failed", &H::Level_Failed)
        .routine("success_delay", &H::success_delay)
        .method("OnTapRestart_Success", &H::OnTapRestart_Success)
        .method("HeadShotScore", &H::HeadShotScore)
        .method("BodyShotScore", &H::BodyShotScore)
        .method("BrainShotScore", &H::BrainShotScore)
        .method("HeartShotScore", &H::HeartShotScore)
        .method("LungsShotScore", &H::LungsShotScore)
        .routine("text_off", &H::text_off);
}

void GamePlay_UI_Handler_KT1::Awake() {
    instance = this;
    Show(UICanvas, true);
    ShowChosenRifle();
}

// Only the rifle bought and chosen in the shop is in the player's hands: its model and bolt,
// and its dummy for the bullet camera's view back at the shooter.
void GamePlay_UI_Handler_KT1::ShowChosenRifle() {
    const int chosen = Guns_Selection_KT1::g_no;
    // Everything is hidden first, then one index picks the model, bolt and dummy. The lists may
    // differ in length, so each has its own bounds check.
    for (size_t n = 0; n < GunsModel.size(); ++n) {
        Show(GunsModel[n], false);
        if (n < GunsBolt.size()) Show(GunsBolt[n], false);
    }
    for (const auto& dummy : DummyGuns) Show(dummy, false);
    // A negative choice leaves the rifles hidden; it must be caught before the cast to an unsigned
    // index.
    if (chosen < 0) return;
    const auto at = static_cast<size_t>(chosen);
    if (at < GunsModel.size()) Show(GunsModel[at], true);
    if (at < GunsBolt.size()) Show(GunsBolt[at], true);
    if (at < DummyGuns.size()) Show(DummyGuns[at], true);
}

void GamePlay_UI_Handler_KT1::Start() {
    Show(ObjectivePanel, true);
    Show(UICanvas, true);
    ReportLevelEvent("Current_Level", GlobalScripts::CurrLevelIndex);
}

// A level index outside the list gives a target of 0: with kills of 3 and 5, index 1 gives 5 and
// index 2 gives 0.
int GamePlay_UI_Handler_KT1::KillTarget() const {
    const int n = GlobalScripts::CurrLevelIndex;
    return n >= 0 && n < static_cast<int>(kills.size()) ? kills[size_t(n)] : 0;
}

void GamePlay_UI_Handler_KT1::Update() {
    if (HuntedAnimal)
        HuntedAnimal->text = fmt::format("{}/{}", DamageManager::KilledAnimal, KillTarget());
    if (Cash) Cash->text = fmt::format("$ {}", engine::PlayerPrefs::GetInt(keys::Coins));
    if (loading && loadingimage) {
        // A frame of 0.02 seconds adds 0.002, so the bar is full after about 500 such frames.
        loadingimage->SetFillAmount(loadingimage->fillAmount() +
                                    engine::Time::deltaTime / kLoadingSeconds);
        if (loadingimage->fillAmount() >= 1.f) {
            // Cleared before the routine starts, so that the following frames do not start it
            // again.
            loading = false;
            StartCoroutine(Loading_off());
        }
    }
}

engine::Routine GamePlay_UI_Handler_KT1::Loading_off() {
    co_await engine::WaitForSeconds{0.5f};
    if (loadingimage) loadingimage->SetFillAmount(0.f);
    loading = false;
    engine::AudioListener::pause = false;
    Show(loadingPanel, false);
    // Comes last, after the bar, the audio pause and the panel have been put back.
    ReloadCurrentScene();
}

void GamePlay_UI_Handler_KT1::Button_Click() {
    hudsound::Click();
}

void GamePlay_UI_Handler_KT1::OnObjectiveOk() {
    Button_Click();
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = false;
    Show(ObjectivePanel, false);
    // The tutorial runs while its stored value is 0 and a handler is present in the scene.
    if (engine::PlayerPrefs::GetInt(keys::Tutorial) == 0)
        if (TutorialHandler* tutorial = TutorialHandler::instsnce.get())
            tutorial->StartCoroutine("Tutorialss");
}

// Shared by the pause button and by the app leaving the foreground, which is why the click sound
// stays in OnTapPause.
void GamePlay_UI_Handler_KT1::PauseHunt() {
    hudsound::StopEnvironment();
    GlobalScripts::GameStarted = false;
    // A followed shot's slow motion is given back on resume, so a pause never ends the shot.
    scaleBeforePause_ = timescale::IsHeld() ? 1.f : engine::Time::timeScale;
    // The running scale has to be saved before this hold asks for the paused one.
    timescale::Hold(timescale::Holder::Pause, kPausedScale);
    Show(pausedPanel, true);
    paused_ = true;
    ReportLevelEvent("GamePlay_Pause", GlobalScripts::CurrLevelIndex);
}

void GamePlay_UI_Handler_KT1::OnTapPause() {
    Button_Click();
    PauseHunt();
}

void GamePlay_UI_Handler_KT1::OnTapResume() {
    // Resume belongs to the pause panel: without a pause there is nothing to give back (pressed
    // during the bullet camera it would otherwise end the slow motion).
    if (!paused_) return;
    Button_Click();
    ResumeHunt();
}

void GamePlay_UI_Handler_KT1::ResumeHunt() {
    if (!paused_) return;
    hudsound::PlayEnvironment();
    GlobalScripts::GameStarted = true;
    paused_ = false;
    // Only a slow motion scale strictly between 0 and 1 is given back: 0.2 returns as 0.2, while 0
    // or 1.5 becomes 1.
    const float back = scaleBeforePause_ > 0.f && scaleBeforePause_ < 1.f ? scaleBeforePause_ : 1.f;
    timescale::Release(timescale::Holder::Pause, back);
    Show(pausedPanel, false);
}

void GamePlay_UI_Handler_KT1::OnTapRestart() {
    Button_Click();
    hudsound::PlayEnvironment();
    // Releases to full speed and not to the saved scale, since the shot in progress is abandoned
    // with the level.
    timescale::Release(timescale::Holder::Pause, 1.f);
    paused_ = false;
    ReportLevelEvent("GamePlay_Restart", GlobalScripts::CurrLevelIndex);
    if (Showing(successPanel) || Showing(failedPanel) || Showing(pausedPanel)) {
        Show(successPanel, false);
        Show(failedPanel, false);
        Show(pausedPanel, false);
        Show(loadingPanel, true);
    }
    // The reload does not happen here: Update sees the flag, fills the bar and starts Loading_off.
    loading = true;
    DamageManager::KilledAnimal = 0;
}

void GamePlay_UI_Handler_KT1::OnTapNext() {
    Button_Click();
    timescale::Release(timescale::Holder::Pause, 1.f);
    paused_ = false;
    // In the forest, index 58 becomes 59 and the scene reloads, while 59 leads to the menu with
    // the index unchanged.
    auto step = [](int last) {
        if (GlobalScripts::CurrLevelIndex >= last) {
            engine::SceneManager::LoadScene(scenes::MainMenu_Kvo);
        } else {
            DamageManager::KilledAnimal = 0;
            GlobalScripts::CurrLevelIndex += 1;
            ReloadCurrentScene();
        }
    };
    if (Game_Controller_KT1::Forest) {
        step(kForestLast);
        // Sent after the step, so it carries the new index when there is a next level.
        ReportLevelEvent("GamePlay_Next", GlobalScripts::CurrLevelIndex);
    }
    if (Game_Controller_KT1::Snow) step(kSnowDesertLast);
    if (Game_Controller_KT1::Desert) step(kSnowDesertLast);
    hudsound::PlayEnvironment();
}

void GamePlay_UI_Handler_KT1::OnTapHome() {
    Button_Click();
    timescale::Release(timescale::Holder::Pause, 1.f);
    paused_ = false;
    DamageManager::KilledAnimal = 0;
    engine::SceneManager::LoadScene(scenes::MainMenu_Kvo);
    // Going home leaves the index alone, so this reports the level being left.
    ReportLevelEvent("GamePlay_Home", GlobalScripts::CurrLevelIndex);
}

// The loading panel is checked besides the flag because Update clears loading half a second before
// Loading_off hides the panel and reloads.
bool GamePlay_UI_Handler_KT1::InPlay() const {
    return !paused_ && !Showing(ObjectivePanel) && !Showing(successPanel) &&
           !Showing(failedPanel) && !Showing(GoodJobPanel) && !Showing(loadingPanel) && !loading;
}

void GamePlay_UI_Handler_KT1::LeaveForBackground() {
    // Losing focus and being paused can both arrive for one switch away. The first sets paused_,
    // so the second stops here and cannot overwrite the saved time scale.
    if (!InPlay()) return;
    PauseHunt();
    // Preferences are written now because the system may end a background app without further
    // notice.
    engine::PlayerPrefs::Save();
}

// Regaining focus does not resume the hunt; it stays paused until the player leaves the pause
// panel. The same goes for OnApplicationPause.
void GamePlay_UI_Handler_KT1::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) LeaveForBackground();
}

void GamePlay_UI_Handler_KT1::OnApplicationPause(bool pausedApp) {
    if (pausedApp) LeaveForBackground();
}
