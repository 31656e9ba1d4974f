/*
 * Assigns starting values to statics across the menus, level, shooting and ads code, so one test's
 * leftovers do not reach the next. No assignment reads another, so their order is free. It touches
 * memory only: saved preferences such as the coin balance stay as they are. A static added to one
 * of these classes needs its own line here, with the same value as its initialiser.
 */
#include "state/GameStatics.hpp"

#include "ads/Adscaller.hpp"
#include "ads/AdvertConfig.hpp"
#include "ads/FBEventHandler.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/GameManager.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/Game_ui.hpp"
#include "level/LevelsContoller_KT1.hpp"
#include "level/ObjectiveHandler.hpp"
#include "level/Timer.hpp"
#include "level/TutorialHandler.hpp"
#include "menus/Guns_Selection_KT1.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "menus/LevelSelection2_KT1.hpp"
#include "menus/LevelSelection_KT1.hpp"
#include "menus/MainMenuScript_Kvo.hpp"
#include "menus/ModeSelection_KT1.hpp"
#include "menus/SettingPanel.hpp"
#include "menus/StartImagecontroller.hpp"
#include "shooting/BulletView.hpp"
#include "shooting/Gun.hpp"
#include "shooting/bulletRayHit.hpp"
#include "shooting/follow.hpp"
#include "state/GlobalScripts.hpp"
#include "targets/DamageManager.hpp"

void ResetGameStatics() {
    GlobalScripts::CurrLevelIndex = 0;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = false;
    GlobalScripts::ShowMainMenuAdd = false;
    GlobalScripts::mainmenu_checkbt = 0;
    GlobalScripts::gameState = GlobalScripts::GameState::GameReady;
    GlobalScripts::damage_player = 0.f;
    GlobalScripts::HeadShot = false;
    GlobalScripts::DimndCount = 0;
    // Starts at -1, not 0, as its declaration does.
    GlobalScripts::LevelNo = -1;
    GlobalScripts::currIndex = false;
    GlobalScripts::once = false;

    Game_Controller_KT1::Forest = false;
    Game_Controller_KT1::Snow = false;
    Game_Controller_KT1::Desert = false;
    Game_Controller_KT1::easy = false;
    Game_Controller_KT1::challenge = false;

    LevelSelection1_KT1::levelnum = 0;
    LevelSelection1_KT1::num = 0;
    LevelSelection1_KT1::mod = 0;
    // These three names are separate statics, so clearing one leaves the others.
    LevelSelection1_KT1::AnimalName.clear();
    LevelSelection_KT1::AnimalName.clear();
    LevelSelection2_KT1::AnimalName.clear();

    DamageManager::KilledAnimal = 0;
    Guns_Selection_KT1::g_no = 0;
    Guns_Selection_KT1::isnextClick = false;
    // Left true, this would make the next zone award return unpaid until a new bullet's Start
    // clears it.
    bulletRayHit::Bullet_hitted = false;
    bulletRayHit::Head_s = false;
    bulletRayHit::Body_s = false;
    bulletRayHit::Heart_s = false;
    bulletRayHit::brain_s = false;
    bulletRayHit::lung_s = false;
    Gun::camDetachChk = false;
    // Left true, this would let a bullet's look-aheads cast rays without any target having been
    // reported.
    follow::followChk = false;
    BulletView::On = false;
    MainMenuScript_Kvo::index = 0;

    // Null sends code that tests these references down its path for a missing object; the zone
    // award, for one, then pays coins without showing text. They stay null until assigned again.
    GamePlay_UI_Handler_KT1::instance = nullptr;
    Gun::instance = nullptr;
    LevelsContoller_KT1::instance = nullptr;
    GameManager::Instance = nullptr;
    Game_ui::Instance = nullptr;
    ObjectiveHandler::instance = nullptr;
    TutorialHandler::instsnce = nullptr;
    Timer::timemanager = nullptr;
    MainMenuScript_Kvo::instance = nullptr;

    // Both start off here, whatever the saved settings say.
    SettingPanel::issound = false;
    SettingPanel::ismusic = false;
    StartImagecontroller::firstcount = 0;
    AdvertConfig::analytics = false;
    Adscaller::instance = nullptr;
    FBEventHandler::instance = nullptr;
    ModeSelection_KT1::inst = nullptr;
}
