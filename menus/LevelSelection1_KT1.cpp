/*
 * Leads the player from an environment and a hunt mode to a level. The choices are kept in static
 * flags of Game_Controller_KT1 and in num, and SelectBtnOnModeSelection turns them into the panels
 * to show. The board is built and tapped through the shared functions in menus, with
 * UnlockedLevelss carrying the progress from one to the other. The zombie route is separate: it
 * stores its level number and loads the animal scene after a delay.
 */
#include "menus/LevelSelection1_KT1.hpp"

#include "engine/content/SceneManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/LevelBoard.hpp"
#include "menus/MainMenuScript_Kvo.hpp"
#include "menus/MenuClick.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"

LONGSHOT_COMPONENT(LevelSelection1_KT1, engine::Behaviour)

using engine::PlayerPrefs;
using menus::PlayClick;
using menus::Show;
using GC = Game_Controller_KT1;

void LevelSelection1_KT1::Reflect(engine::TypeBuilder<LevelSelection1_KT1>& t) {
    using L = LevelSelection1_KT1;
    t.field("borders", &L::borders)
        .field("borders1", &L::borders1)
        .field("glowimg", &L::glowimg)
        .field("Alert1", &L::Alert1)
        .field("Alert2", &L::Alert2)
        .field("Alert3", &L::Alert3)
        .field("Start_button1", &L::Start_button1)
        .field("Start_button2", &L::Start_button2)
        .field("Mission1Levels", &L::Mission1Levels)
        .field("Mission2Levels", &L::Mission2Levels)
        .field("Mission3Levels", &L::Mission3Levels)
        .field("Modescrollview", &L::Modescrollview)
        .field("loadinglevel", &L::loadinglevel)
        .field("zombieLevelSelection", &L::zombieLevelSelection)
        .field("levelselection", &L::levelselection)
        .field("BackMain", &L::BackMain)
        .field("loading", &L::loading)
        .field("Levels", &L::Levels)
        .field("LevelSelectors", &L::LevelSelectors)
        .field("Start_button", &L::Start_button)
        .field("Obj_text", &L::Obj_text)
        .field("GunSelectionPanel", &L::GunSelectionPanel)
        .field("GunsModels", &L::GunsModels)
        .field("UnlockedLevelss", &L::UnlockedLevelss)
        .field("lookAtArray", &L::lookAtArray)
        .field("MainCamera", &L::MainCamera)
        .method("Environmen_SelForest", &L::Environmen_SelForest)
        .method("Environmen_SelSnow", &L::Environmen_SelSnow)
        .method("Desert_Selection", &L::Desert_Selection)
        .method("onEasyButton", &L::onEasyButton)
        .method("onZombieButton", &L::onZombieButton)
        .method("onBossButton", &L::onBossButton)
        .method("Alert1Off", &L::Alert1Off)
        .method("Alert2Off", &L::Alert2Off)
        .method("Alert3Off", &L::Alert3Off)
        .method("SelectBtnOnModeSelection", &L::SelectBtnOnModeSelection)
        .method("LevelZombiemode", &L::LevelZombiemode)
        .method("Zombieload", &L::Zombieload)
        .method("MissionsSliderOff", &L::MissionsSliderOff)
        .method("OnBackButton", &L::OnBackButton)
        .method("Loadoff", &L::Loadoff)
        .method("AllBordersoff", &L::AllBordersoff)
        .method("AllBorders1off", &L::AllBorders1off)
        .method("Backtomain", &L::Backtomain)
        .method("backtoLevel", &L::backtoLevel)
        .method("LevelSelected", &L::LevelSelected)
        .method("Start_", &L::Start_)
        .method("SelectLevel", &L::SelectLevel)
        .method("Start_Game", &L::Start_Game)
        .method("Select_Env", &L::Select_Env)
        .method("SelectLevelAnimal", &L::SelectLevelAnimal);
}

void LevelSelection1_KT1::OnEnable() {
    // Forest and the easy hunt are preselected each time the screen opens.
    Show(BackMain, true);
    // No frame is lit for the preselected choices; frames appear only when an entry is tapped.
    AllBordersoff();
    AllBorders1off();
    GC::Forest = true;
    GC::easy = true;
    // Called on every opening, so the board picks up progress made since the last visit.
    Start_();
}

void LevelSelection1_KT1::OnDisable() {
    // The start button belongs to a tapped level, so it must not still be on show at the next
    // opening.
    Show(Start_button, false);
}

// Returns true when the choice is to be refused, after showing its alert and booking the alert's
// removal 8 seconds later. Progress equal to kOpensAt already opens the entry. Callers test this
// before they touch any flag, so a refused tap keeps the earlier choice. The gate reads
// keys::Unlocked, while the board goes by keys::Unlocked1.
bool LevelSelection1_KT1::Locked(const engine::Ref<engine::GameObject>& alert,
                                 const char* alertOff) {
    if (PlayerPrefs::GetInt(keys::Unlocked) >= kOpensAt) return false;
    Show(alert, true);
    Invoke(alertOff, 8.f);
    return true;
}

// An entry past the end of the list only clears the frames.
void LevelSelection1_KT1::Highlight(const std::vector<engine::Ref<engine::GameObject>>& frames,
                                    size_t entry) {
    for (const auto& f : frames) Show(f, false);
    if (entry < frames.size()) Show(frames[entry], true);
}

// Each environment handler sets its own flag and clears the other two, because
// SelectBtnOnModeSelection tests all three in turn. If Desert stayed true after a tap on Forest,
// the Desert panel would be the one left open.
void LevelSelection1_KT1::Environmen_SelForest() {
    PlayClick();
    GC::Forest = true;
    GC::Desert = false;
    GC::Snow = false;
    Highlight(borders, 0);
    Show(Start_button1, true);
}

void LevelSelection1_KT1::Environmen_SelSnow() {
    // The click comes before the lock test, so a refused tap is heard too.
    PlayClick();
    if (Locked(Alert1, "Alert1Off")) return;
    GC::Snow = true;
    GC::Forest = false;
    GC::Desert = false;
    Highlight(borders, 1);
    Show(Start_button1, true);
}

void LevelSelection1_KT1::Desert_Selection() {
    PlayClick();
    if (Locked(Alert2, "Alert2Off")) return;
    Show(Start_button1, true);
    GC::Desert = true;
    GC::Forest = false;
    GC::Snow = false;
    Highlight(borders, 2);
}

void LevelSelection1_KT1::onEasyButton() {
    PlayClick();
    Highlight(borders1, 0);
    GC::easy = true;
    GC::challenge = false;
    Show(Start_button2, true);
    // 2 makes SelectBtnOnModeSelection show the normal level selection; 1, set by onZombieButton,
    // makes it show the zombie one.
    num = 2;
    Show(glowimg, false);
}

// This mode is marked by glowimg instead of a frame in borders1, so all those frames go off.
// GC::easy and GC::challenge keep their earlier values.
void LevelSelection1_KT1::onZombieButton() {
    num = 1;
    PlayClick();
    AllBorders1off();
    Show(Start_button2, true);
    Show(zombieLevelSelection, true);
    Show(levelselection, false);
    Show(glowimg, true);
}

void LevelSelection1_KT1::onBossButton() {
    PlayClick();
    if (Locked(Alert3, "Alert3Off")) return;
    Highlight(borders1, 1);
    // easy and challenge are kept as opposites; onEasyButton sets the same pair the other way
    // round.
    GC::easy = false;
    GC::challenge = true;
    Show(Start_button2, true);
}

// Locked books this by name, so the click also sounds when the alert times out. The other two
// alerts work the same way.
void LevelSelection1_KT1::Alert1Off() {
    Show(Alert1, false);
    PlayClick();
}

void LevelSelection1_KT1::Alert2Off() {
    Show(Alert2, false);
    PlayClick();
}

void LevelSelection1_KT1::Alert3Off() {
    Show(Alert3, false);
    PlayClick();
}

// The mission panels are all hidden first, so only the one asked for remains. No scene is loaded
// here: the loading overlay just stays up for 3 seconds until Loadoff.
void LevelSelection1_KT1::OpenPanel(const engine::Ref<engine::GameObject>& panel) {
    MissionsSliderOff();
    Show(panel, true);
    Show(loadinglevel, true);
    Invoke("Loadoff", 3.f);
}

void LevelSelection1_KT1::SelectBtnOnModeSelection() {
    if (GC::Forest) OpenPanel(Mission1Levels);
    if (GC::Snow) OpenPanel(Mission2Levels);
    if (GC::Desert) OpenPanel(Mission3Levels);
    // Until num is 1 or 2, both level selections stay as they are.
    if (num == 1) {
        Show(zombieLevelSelection, true);
        Show(levelselection, false);
    }
    if (num == 2) {
        Show(zombieLevelSelection, false);
        Show(levelselection, true);
    }
}

// levelnum is static so that it survives the scene change: Animalhandler::Start reads it to choose
// the animal and has introductions for 1 to 10. It is set at once, well before Zombieload runs 3
// seconds later.
void LevelSelection1_KT1::LevelZombiemode(int level) {
    mod = 1;
    levelnum = level;
    Show(loading, true);
    Invoke("Zombieload", 3.f);
    PlayerPrefs::SetInt(keys::LevelsZombie, levelnum);
}

void LevelSelection1_KT1::Zombieload() {
    engine::SceneManager::LoadScene(scenes::AnimalSelection);
}

void LevelSelection1_KT1::MissionsSliderOff() {
    Show(Mission1Levels, false);
    Show(Mission2Levels, false);
    Show(Mission3Levels, false);
}

void LevelSelection1_KT1::OnBackButton() {
    MissionsSliderOff();
    Show(Modescrollview, true);
    PlayClick();
}

void LevelSelection1_KT1::Loadoff() {
    Show(loadinglevel, false);
}

void LevelSelection1_KT1::AllBordersoff() {
    for (const auto& b : borders) Show(b, false);
}

void LevelSelection1_KT1::AllBorders1off() {
    for (const auto& b : borders1) Show(b, false);
}

void LevelSelection1_KT1::Backtomain() {
    PlayClick();
}

void LevelSelection1_KT1::backtoLevel() {}

void LevelSelection1_KT1::LevelSelected() {}

// UnlockedLevelss is set here, and SelectLevel needs it to decide whether the start button shows.
// FramesOnly lets the animator of each open level keep running.
void LevelSelection1_KT1::Start_() {
    Show(BackMain, true);
    GC::Forest = true;
    UnlockedLevelss = menus::BuildBoard(keys::Unlocked1, Levels, LevelSelectors,
                                        menus::SelectorClearing::FramesOnly);
}

void LevelSelection1_KT1::SelectLevel(int index) {
    menus::SelectLevel(index, UnlockedLevelss, Levels, LevelSelectors, Start_button, Obj_text);
}

void LevelSelection1_KT1::Start_Game() {
    // Without a menu instance the call does nothing.
    if (MainMenuScript_Kvo::instance) MainMenuScript_Kvo::instance->OnOK();
}

void LevelSelection1_KT1::Select_Env() {
    Show(GunSelectionPanel, true);
    Show(GunsModels, true);
    PlayClick();
}

// The name is taken by value, so moving from it cannot empty a string the caller still holds.
void LevelSelection1_KT1::SelectLevelAnimal(std::string name) {
    AnimalName = std::move(name);
}
