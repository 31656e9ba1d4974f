/*
 * Binds static members of the state, level, menu, shooting, target and advert classes to text
 * names, so that a script holding only a name can reach them. Each line pairs one member with its
 * own name through a single macro. The bindings of this table are made when RegisterGameStatics()
 * runs, so that call has to come before a lookup that relies on them.
 */
#include "state/StaticsTable.hpp"

#include "ads/AdvertConfig.hpp"
#include "engine/core/Statics.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/Guns_Selection_KT1.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "menus/LevelSelection2_KT1.hpp"
#include "menus/LevelSelection_KT1.hpp"
#include "menus/MainMenuScript_Kvo.hpp"
#include "menus/SettingPanel.hpp"
#include "menus/StartImagecontroller.hpp"
#include "shooting/Gun.hpp"
#include "shooting/bulletRayHit.hpp"
#include "shooting/follow.hpp"
#include "state/GlobalScripts.hpp"
#include "targets/DamageManager.hpp"

using engine::Statics;

// Builds the name from the code's own spelling: (Gun, camDetachChk) becomes
// Bind("Gun.camDetachChk", Gun::camDetachChk), the three adjacent literals being joined by the
// compiler. Renaming a class or member therefore also changes the name that scripts must use.
#define LONGSHOT_STATIC(Class, name) Statics::Bind(#Class "." #name, Class::name)

void RegisterGameStatics() {
    LONGSHOT_STATIC(GlobalScripts, CurrLevelIndex);
    LONGSHOT_STATIC(GlobalScripts, GameStarted);
    LONGSHOT_STATIC(GlobalScripts, timeOver);
    LONGSHOT_STATIC(GlobalScripts, ShowMainMenuAdd);
    LONGSHOT_STATIC(GlobalScripts, mainmenu_checkbt);
    LONGSHOT_STATIC(GlobalScripts, gameState);
    LONGSHOT_STATIC(GlobalScripts, damage_player);
    LONGSHOT_STATIC(GlobalScripts, HeadShot);
    LONGSHOT_STATIC(GlobalScripts, DimndCount);
    LONGSHOT_STATIC(GlobalScripts, LevelNo);
    LONGSHOT_STATIC(GlobalScripts, currIndex);
    LONGSHOT_STATIC(GlobalScripts, once);

    LONGSHOT_STATIC(Game_Controller_KT1, Forest);
    LONGSHOT_STATIC(Game_Controller_KT1, Snow);
    LONGSHOT_STATIC(Game_Controller_KT1, Desert);
    LONGSHOT_STATIC(Game_Controller_KT1, easy);
    LONGSHOT_STATIC(Game_Controller_KT1, challenge);

    LONGSHOT_STATIC(LevelSelection1_KT1, levelnum);
    LONGSHOT_STATIC(LevelSelection1_KT1, num);
    LONGSHOT_STATIC(LevelSelection1_KT1, mod);
    // Three selection classes each have a static called AnimalName; the class prefix keeps the
    // three names distinct.
    LONGSHOT_STATIC(LevelSelection1_KT1, AnimalName);
    LONGSHOT_STATIC(LevelSelection_KT1, AnimalName);
    LONGSHOT_STATIC(LevelSelection2_KT1, AnimalName);
    LONGSHOT_STATIC(Guns_Selection_KT1, g_no);
    LONGSHOT_STATIC(Guns_Selection_KT1, isnextClick);
    LONGSHOT_STATIC(MainMenuScript_Kvo, index);

    LONGSHOT_STATIC(DamageManager, KilledAnimal);
    LONGSHOT_STATIC(bulletRayHit, Bullet_hitted);
    LONGSHOT_STATIC(bulletRayHit, Head_s);
    LONGSHOT_STATIC(bulletRayHit, Body_s);
    LONGSHOT_STATIC(bulletRayHit, Heart_s);
    LONGSHOT_STATIC(bulletRayHit, brain_s);
    LONGSHOT_STATIC(bulletRayHit, lung_s);
    LONGSHOT_STATIC(Gun, camDetachChk);
    LONGSHOT_STATIC(follow, followChk);

    LONGSHOT_STATIC(SettingPanel, issound);
    LONGSHOT_STATIC(SettingPanel, ismusic);
    LONGSHOT_STATIC(StartImagecontroller, firstcount);
    LONGSHOT_STATIC(AdvertConfig, analytics);
}
