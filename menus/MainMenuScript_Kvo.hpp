#pragma once
// The main menu controller: its panels (main, selection screens, exit dialog, privacy), the coin
// balance, the store and privacy pages, and the hunt's loading screen, whose bar fills by 0.002
// a frame and lets the gameplay scene in only when both the bar is full and its data is loaded.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class GameObject;
class AsyncOperation;
namespace ui {
class Text;
}
}  // namespace engine

class MainMenuScript_Kvo : public engine::Behaviour {
  public:
    static inline engine::Ref<MainMenuScript_Kvo> instance;
    // Value written to "Selection"; no component changes it.
    static inline int index = 0;

    // What the bar adds each frame: 500 frames from empty to full.
    static constexpr float kBarStep = 0.002f;

    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::GameObject> loadingBar;
    engine::Ref<engine::GameObject> loading;  // may be unset
    engine::Ref<engine::GameObject> ExitPanel;
    engine::Ref<engine::GameObject> MainMenuPanel;
    engine::Ref<engine::GameObject> LevelSelection;
    engine::Ref<engine::GameObject> PrivacySubPanel;
    engine::Ref<engine::GameObject> Playbtn;
    engine::Ref<engine::GameObject> RateBtn;
    engine::Ref<engine::GameObject> Morebtn;
    engine::Ref<engine::GameObject> ExitBtn;
    engine::Ref<engine::GameObject> PrivacyBtn;
    std::vector<engine::Ref<engine::GameObject>> live;  // 8 objects restored by OnBackToMain
    engine::Ref<engine::ui::Text> cash;

    void OnPlayButtonClicked();
    void SelectBtton();
    void Back();
    void OnBackToMain();
    void ChangePlayer();
    void OnOkay();
    void OnOK();
    void OnClickContinue();
    void OnClickNewGame();
    void OnReset();
    void LoadTheScene();
    void startScene();
    engine::Routine GamePlay_Scene();
    void OnExit();
    void OnClickNo();
    void OnClickYes();
    void OnClickPrivacy();
    void OnClickCross();
    void Privacy();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void Backtolevels();
    void ButtonClick();
    void ClickLeft();

    // The scene-loading routine OnOK starts; the load it polls (tests look at it).
    engine::Routine LoadingScene();
    const std::shared_ptr<engine::AsyncOperation>& loadOperation() const { return load_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<MainMenuScript_Kvo>& t);

  private:
    void ShowCoins();
    void ShowMainButtons(bool on);
    std::shared_ptr<engine::AsyncOperation> load_;
    int shownCoins_ = 0;
    bool coinsShown_ = false;
};
