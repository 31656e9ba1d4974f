/*
 * Runs the main menu by switching panels on and off, and starts the hunt by one of several routes.
 * One is OnOK, which the Forest board reaches through the static instance: it covers the menu with
 * the loading screen and starts LoadingScene, which loads in the background and holds the scene
 * back. OnClickContinue and OnClickNewGame instead wait a fixed time and then load in one call.
 * The coin text follows the stored balance on each Update, so a change made elsewhere needs no
 * call into this class.
 */
#include "menus/MainMenuScript_Kvo.hpp"

#include "ads/AdvertConfig.hpp"
#include "ads/CustomAnalytics.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/content/SceneManager.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "menus/MenuClick.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"

LONGSHOT_COMPONENT(MainMenuScript_Kvo, engine::Behaviour)

using engine::PlayerPrefs;
using menus::PlayClick;
using menus::Show;

void MainMenuScript_Kvo::Reflect(engine::TypeBuilder<MainMenuScript_Kvo>& t) {
    t.field("loadingText", &MainMenuScript_Kvo::loadingText)
        .field("loadingBar", &MainMenuScript_Kvo::loadingBar)
        .field("loading", &MainMenuScript_Kvo::loading)
        .field("ExitPanel", &MainMenuScript_Kvo::ExitPanel)
        .field("MainMenuPanel", &MainMenuScript_Kvo::MainMenuPanel)
        .field("LevelSelection", &MainMenuScript_Kvo::LevelSelection)
        .field("PrivacySubPanel", &MainMenuScript_Kvo::PrivacySubPanel)
        .field("Playbtn", &MainMenuScript_Kvo::Playbtn)
        .field("RateBtn", &MainMenuScript_Kvo::RateBtn)
        .field("Morebtn", &MainMenuScript_Kvo::Morebtn)
        .field("ExitBtn", &MainMenuScript_Kvo::ExitBtn)
        .field("PrivacyBtn", &MainMenuScript_Kvo::PrivacyBtn)
        .field("live", &MainMenuScript_Kvo::live)
        .field("cash", &MainMenuScript_Kvo::cash)
        .method("OnPlayButtonClicked", &MainMenuScript_Kvo::OnPlayButtonClicked)
        .method("SelectBtton", &MainMenuScript_Kvo::SelectBtton)
        .method("Back", &MainMenuScript_Kvo::Back)
        .method("OnBackToMain", &MainMenuScript_Kvo::OnBackToMain)
        .method("ChangePlayer", &MainMenuScript_Kvo::ChangePlayer)
        .method("OnOkay", &MainMenuScript_Kvo::OnOkay)
        .method("OnOK", &MainMenuScript_Kvo::OnOK)
        .method("OnClickContinue", &MainMenuScript_Kvo::OnClickContinue)
        .method("OnClickNewGame", &MainMenuScript_Kvo::OnClickNewGame)
        .method("OnReset", &MainMenuScript_Kvo::OnReset)
        .method("LoadTheScene", &MainMenuScript_Kvo::LoadTheScene)
        .method("startScene", &MainMenuScript_Kvo::startScene)
        .routine("GamePlay_Scene", &MainMenuScript_Kvo::GamePlay_Scene)
        .method("OnExit", &MainMenuScript_Kvo::OnExit)
        .method("OnClickNo", &MainMenuScript_Kvo::OnClickNo)
        .method("OnClickYes", &MainMenuScript_Kvo::OnClickYes)
        .method("OnClickPrivacy", &MainMenuScript_Kvo::OnClickPrivacy)
        .method("OnClickCross", &MainMenuScript_Kvo::OnClickCross)
        .method("Privacy", &MainMenuScript_Kvo::Privacy)
        .method("OnRateButtonClicked", &MainMenuScript_Kvo::OnRateButtonClicked)
        .method("OnMoreButtonClicked", &MainMenuScript_Kvo::OnMoreButtonClicked)
        .method("Backtolevels", &MainMenuScript_Kvo::Backtolevels)
        .method("ButtonClick", &MainMenuScript_Kvo::ButtonClick)
        .method("ClickLeft", &MainMenuScript_Kvo::ClickLeft)
        .routine("LoadingScene", &MainMenuScript_Kvo::LoadingScene);
}

void MainMenuScript_Kvo::Awake() {
    // A gameplay scene may have left time slowed or stopped.
    engine::Time::timeScale = 1.f;
    // The newest menu to wake replaces the earlier one, and LevelSelection_KT1::Start_Game calls
    // OnOK on it.
    instance = this;
    GlobalScripts::once = false;
    // A hunt started from here is an animal hunt unless a zombie level says otherwise.
    LevelSelection1_KT1::mod = 0;
}

void MainMenuScript_Kvo::Start() {
    ShowCoins();
}

void MainMenuScript_Kvo::Update() {
    ShowCoins();
}

void MainMenuScript_Kvo::ShowCoins() {
    // The balance is read every frame; the text is only rebuilt when it changed.
    const int coins = PlayerPrefs::GetInt(keys::Coins);
    // Skips the rebuild only if a balance has been shown, it is unchanged, and the text is still
    // there. coinsShown_ is needed because shownCoins_ starts at 0: without it, a first balance of
    // 0 would look already shown whenever the label came with some text from the scene.
    if (coinsShown_ && coins == shownCoins_ && cash && !cash->text.empty()) return;
    shownCoins_ = coins;
    coinsShown_ = true;
    menus::SetText(cash, menus::CoinText(coins));
}

void MainMenuScript_Kvo::OnPlayButtonClicked() {
    PlayerPrefs::SetInt(keys::Selection, index);
    Show(MainMenuPanel, false);
    Show(LevelSelection, true);
    PlayClick();
    if (AdvertConfig::analytics) CustomAnalytics::logLevelStarted("Mainmenu_", "Play");
}

void MainMenuScript_Kvo::SelectBtton() {
    PlayerPrefs::SetInt(keys::Selection, index);
    Show(MainMenuPanel, false);
    Show(LevelSelection, true);
}

void MainMenuScript_Kvo::Back() {
    Show(MainMenuPanel, true);
    Show(LevelSelection, false);
}

void MainMenuScript_Kvo::OnBackToMain() {
    Show(MainMenuPanel, true);
    Show(LevelSelection, false);
    // Index 2 is the one entry hidden; with 8 entries, 0, 1 and 3 to 7 are shown. A shorter list
    // is fine, since the loop follows its size.
    for (size_t i = 0; i < live.size(); ++i) Show(live[i], i != 2);
    PlayClick();
}

void MainMenuScript_Kvo::ChangePlayer() {
    Show(MainMenuPanel, false);
    PlayClick();
}

void MainMenuScript_Kvo::OnOkay() {
    Show(MainMenuPanel, true);
    PlayClick();
}

void MainMenuScript_Kvo::OnOK() {
    Show(loading, true);
    Show(MainMenuPanel, false);
    Show(LevelSelection, false);
    // The click has its own scene object, so stopping the music does not cut it off.
    menus::StopSceneAudio(menus::kMenuMusic);
    PlayClick();
    StartCoroutine(LoadingScene());
}

engine::Routine MainMenuScript_Kvo::LoadingScene() {
    // Gives the loading screen one frame to appear before the load begins.
    co_await engine::NextFrame{};
    load_ = engine::SceneManager::LoadSceneAsync(scenes::Game_Play_Kvo);
    // Set before the first wait, so that a quick load cannot swap scenes while the bar is still
    // filling.
    load_->allowSceneActivation = false;
    // Looked up once. Without an Image, fill stays at 1 on every pass, so the text reads 100% and
    // the scene waits for the data alone.
    engine::ui::Image* bar = loadingBar ? loadingBar->GetComponent<engine::ui::Image>() : nullptr;
    while (!load_->isDone()) {
        float fill = 1.f;
        if (bar) {
            // Goes on from the amount the image already shows; from empty it takes 500 frames, a
            // little over 8 seconds at 60 frames a second.
            fill = bar->fillAmount() + kBarStep;
            // 500 steps of 0.002 reach 1 exactly, whatever the rounding of the float sum.
            if (fill > 1.f - kBarStep * 0.25f) fill = 1.f;
            bar->SetFillAmount(fill);
            // Read back so that the text and the test below use the amount the image really holds.
            fill = bar->fillAmount();
        }
        // "F0": the nearest whole percent.
        const long percent = std::lround(static_cast<double>(fill) * 100.0);
        menus::SetText(loadingText, fmt::format("<size=35>{}%</size>", percent));
        // The exact comparison works because the snap above assigns 1.f itself. Both conditions
        // are tried again each frame, so it does not matter whether the bar or the data is ready
        // first.
        if (load_->progress() >= 0.9f && fill == 1.f) load_->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

void MainMenuScript_Kvo::OnClickContinue() {
    Show(loading, true);
    // Mission progress is left as stored, unlike in OnClickNewGame. The loading screen stays up
    // for the 10 second delay, but its bar does not move, as only LoadingScene fills it.
    Invoke("LoadTheScene", 10.f);
    PlayClick();
}

void MainMenuScript_Kvo::OnClickNewGame() {
    Show(loading, true);
    // Both records of the level go back to 0 together, the stored one and the one in memory, so
    // that the two agree when the scene loads.
    PlayerPrefs::SetInt(keys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    PlayClick();
    Invoke("LoadTheScene", 15.f);
}

void MainMenuScript_Kvo::OnReset() {
    PlayerPrefs::SetInt(keys::CurrentMission, 0);
    GlobalScripts::CurrLevelIndex = 0;
    PlayClick();
}

void MainMenuScript_Kvo::LoadTheScene() {
    engine::SceneManager::LoadScene(scenes::Game_Play_Kvo);
}

void MainMenuScript_Kvo::startScene() {
    engine::SceneManager::LoadScene(scenes::GameplayByPosition);
}

engine::Routine MainMenuScript_Kvo::GamePlay_Scene() {
    co_await engine::WaitForSeconds{0.1f};
    engine::SceneManager::LoadScene(scenes::GameplayByPosition);
}

void MainMenuScript_Kvo::OnExit() {
    Show(ExitPanel, true);
    PlayClick();
    menus::StopSceneAudio(menus::kMenuMusic);
}

void MainMenuScript_Kvo::OnClickNo() {
    PlayClick();
    // Undoes the stop made by OnExit.
    menus::PlaySceneAudio(menus::kMenuMusic);
    Show(ExitPanel, false);
}

void MainMenuScript_Kvo::OnClickYes() {
    PlayClick();
    engine::Application::Quit();
}

void MainMenuScript_Kvo::ShowMainButtons(bool on) {
    // The list holds addresses, so the references are used in place and not copied.
    for (auto* b : {&RateBtn, &Morebtn, &PrivacyBtn, &ExitBtn, &Playbtn}) Show(*b, on);
}

void MainMenuScript_Kvo::OnClickPrivacy() {
    PlayClick();
    Show(PrivacySubPanel, true);
    ShowMainButtons(false);
}

void MainMenuScript_Kvo::OnClickCross() {
    PlayClick();
    Show(PrivacySubPanel, false);
    ShowMainButtons(true);
}

void MainMenuScript_Kvo::Privacy() {
    engine::Application::OpenURL(engine::Application::SettingsUrl("privacy"));
}

void MainMenuScript_Kvo::OnRateButtonClicked() {
    PlayClick();
    engine::Application::OpenURL(engine::Application::SettingsUrl("rate"));
    if (AdvertConfig::analytics) CustomAnalytics::logLevelStarted("Rate ", "MainMenu");
}

void MainMenuScript_Kvo::OnMoreButtonClicked() {
    PlayClick();
    engine::Application::OpenURL(engine::Application::SettingsUrl("developer"));
}

void MainMenuScript_Kvo::Backtolevels() {
    PlayClick();
}

void MainMenuScript_Kvo::ButtonClick() {
    PlayClick();
}

void MainMenuScript_Kvo::ClickLeft() {}
