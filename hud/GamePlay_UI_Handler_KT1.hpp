#pragma once
// The gameplay HUD of a hunting level: it hands the player the rifle chosen in the shop, shows
// the kill count and the coin balance, opens the level with its objective panel, runs the pause,
// restart, next and home buttons (GamePlay_UI_Handler_KT1.cpp), decides success or failure after
// each kill (HudResults.cpp) and shows the shot messages (HudScore.cpp).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace engine

class GamePlay_UI_Handler_KT1 : public engine::Behaviour {
  public:
    static inline engine::Ref<GamePlay_UI_Handler_KT1> instance;

    // ---- shot messages ----
    engine::Ref<engine::GameObject> hitText;
    engine::Ref<engine::GameObject> ScoreText;

    // ---- panels and the rifle in hand ----
    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> failedPanel;
    engine::Ref<engine::GameObject> pausedPanel;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> UICanvas;
    engine::Ref<engine::GameObject> ObjectivePanel;
    std::vector<engine::Ref<engine::GameObject>> GunsModel;
    std::vector<engine::Ref<engine::GameObject>> GunsBolt;
    std::vector<engine::Ref<engine::GameObject>> DummyGuns;
    engine::Ref<engine::ui::Text> HuntedAnimal;
    engine::Ref<engine::ui::Text> Cash;
    std::vector<int> kills;  // kill target per level index
    bool loading = false;
    engine::Ref<engine::ui::Image> loadingimage;
    engine::Ref<engine::GameObject> BloodImage;  // taken by the player's damage, not used here

    // ---- results ----
    engine::Ref<engine::GameObject> GoodJobPanel;
    engine::Ref<engine::ui::Text> GoodJobText;
    std::string story;
    int i = 0;  // story characters typed by this HUD; never reset

    // ---- buttons ----
    void OnObjectiveOk();
    void OnTapPause();
    void OnTapResume();
    void OnTapRestart();
    void OnTapNext();
    void OnTapHome();
    void Button_Click();
    engine::Routine Loading_off();

    // ---- level outcome ----
    void Complete_level();
    void Lev_Com_Wait();
    void Lev_Fail_Wait();
    void Lev_Fail_Text();
    void Level_Completed();
    void Level_Failed();
    engine::Routine success_delay();
    void OnTapRestart_Success();

    // ---- score operations (content events call them); each but the lungs shot adds 300 ----
    void HeadShotScore();
    void BodyShotScore();
    void BrainShotScore();
    void HeartShotScore();
    void LungsShotScore();
    // Hides the message again after 1.5 real seconds.
    engine::Routine text_off();
    // The bullet's zone award: message text emptied, one zone label and the amount shown.
    void ShowZoneAward(int label, std::string_view amount);

    // The kill target of the level being played (0 when the table has no entry for it).
    int KillTarget() const;
    // True while the hunt is on: briefing dismissed, not paused, no result or loading panel.
    bool InPlay() const;
    bool paused() const { return paused_; }
    // The pause itself, shared by the button, the window losing focus and a portrait window.
    void PauseHunt();
    // Resume's steps without its click.
    void ResumeHunt();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pausedApp) override;
    static void Reflect(engine::TypeBuilder<GamePlay_UI_Handler_KT1>& t);

  private:
    void ShowMessage(std::string_view message);
    void ShowLabel(int index);
    void SetAmount(std::string_view amount);
    void ShowChosenRifle();
    // Focus lost or the app sent away: pause as the button does and keep the progress on disk.
    void LeaveForBackground();

    bool paused_ = false;
    // The scale of a followed shot that the pause interrupted, given back on resume.
    float scaleBeforePause_ = 1.f;
};

// The environment sounds of every set environment flag (order Snow, Forest, Desert).
namespace hudsound {
void StopEnvironment();
void PlayEnvironment();
// The gameplay HUD's click: the audio of the scene object "Button Click".
void Click();
}  // namespace hudsound

// A level event for the analytics back end: `level` + "_" + `levelNo`.
void ReportLevelEvent(std::string_view level, int levelNo);
