/*
 * Connects the Forest board's buttons to the shared code in menus: showing the board builds it,
 * choosing a level goes through menus::SelectLevel, and starting hands over to the main menu's
 * loading screen. The value returned when the board is built is stored in UnlockedLevels and
 * passed to each later selection, so Start_ must run before SelectLevel. OnEnable sees to that
 * order. Scene references are shown through menus::Show, so an unset one skips its step.
 */
#include "menus/LevelSelection_KT1.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/LevelBoard.hpp"
#include "menus/MainMenuScript_Kvo.hpp"
#include "menus/MenuClick.hpp"
#include "state/PrefKeys.hpp"

LONGSHOT_COMPONENT(LevelSelection_KT1, engine::Behaviour)

void LevelSelection_KT1::Reflect(engine::TypeBuilder<LevelSelection_KT1>& t) {
    t.field("Levels", &LevelSelection_KT1::Levels)
        .field("LevelSelectors", &LevelSelection_KT1::LevelSelectors)
        .field("Start_button", &LevelSelection_KT1::Start_button)
        .field("Obj_text", &LevelSelection_KT1::Obj_text)
        .field("BackMain", &LevelSelection_KT1::BackMain)
        .field("GunSelectionPanel", &LevelSelection_KT1::GunSelectionPanel)
        .field("GunsModels", &LevelSelection_KT1::GunsModels)
        .field("UnlockedLevels", &LevelSelection_KT1::UnlockedLevels)
        .field("firstscrollbar", &LevelSelection_KT1::firstscrollbar)
        .field("lookAtArray", &LevelSelection_KT1::lookAtArray)
        .field("MainCamera", &LevelSelection_KT1::MainCamera)
        .method("Start_", &LevelSelection_KT1::Start_)
        .method("SelectLevel", &LevelSelection_KT1::SelectLevel)
        .method("Start_Game", &LevelSelection_KT1::Start_Game)
        .method("Select_Env", &LevelSelection_KT1::Select_Env)
        .method("LevelSelected", &LevelSelection_KT1::LevelSelected)
        .method("Environmen_Sel", &LevelSelection_KT1::Environmen_Sel)
        .method("SelectLevelAnimal", &LevelSelection_KT1::SelectLevelAnimal)
        .method("Backtomain", &LevelSelection_KT1::Backtomain)
        .method("backtoLevel", &LevelSelection_KT1::backtoLevel);
}

void LevelSelection_KT1::OnEnable() {
    Start_();
}

void LevelSelection_KT1::OnDisable() {
    // Hides the button with the board, so a choice made last time does not leave it showing on
    // return.
    menus::Show(Start_button, false);
}

void LevelSelection_KT1::Start_() {
    menus::Show(BackMain, true);
    // Set on every showing, because this static outlives the board and Environmen_Sel may have
    // left it false.
    Game_Controller_KT1::Forest = true;
    menus::Show(firstscrollbar, false);
    UnlockedLevels = menus::BuildBoard(keys::Unlocked, Levels, LevelSelectors,
                                       menus::SelectorClearing::FramesAndAnimators);
}

void LevelSelection_KT1::SelectLevel(int index) {
    menus::SelectLevel(index, UnlockedLevels, Levels, LevelSelectors, Start_button, Obj_text);
}

void LevelSelection_KT1::Start_Game() {
    // The menu may be absent; then the click still sounds but no load starts.
    if (MainMenuScript_Kvo::instance) MainMenuScript_Kvo::instance->OnOK();
    menus::PlayClick();
}

void LevelSelection_KT1::Select_Env() {
    menus::Show(GunSelectionPanel, true);
    menus::Show(GunsModels, true);
    menus::PlayClick();
}

void LevelSelection_KT1::LevelSelected() {
    // Unlike Select_Env, leaves GunsModels as they are and makes no click.
    menus::Show(GunSelectionPanel, true);
}

void LevelSelection_KT1::Environmen_Sel(bool Forest) {
    menus::PlayClick();
    // The qualifier is needed: unqualified, Forest is the parameter and the assignment would
    // change nothing.
    Game_Controller_KT1::Forest = Forest;
}

void LevelSelection_KT1::SelectLevelAnimal(std::string name) {
    AnimalName = std::move(name);
}

void LevelSelection_KT1::Backtomain() {
    menus::PlayClick();
}

void LevelSelection_KT1::backtoLevel() {}
