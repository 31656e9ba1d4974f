/*
 * Connects the hunt's buttons to its panels and to scene changes. The panel methods only show or
 * hide an object and do nothing when its slot is empty, whereas restart, next and home load a
 * scene. Start publishes the object as Instance, through which GameManager reaches CompletePanel
 * when a level is won.
 */
#include "level/Game_ui.hpp"

#include "engine/content/SceneManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "state/SceneNames.hpp"

LONGSHOT_COMPONENT(Game_ui, engine::Behaviour)

void Game_ui::Reflect(engine::TypeBuilder<Game_ui>& t) {
    t.field("pausepanel", &Game_ui::pausepanel)
        .field("failpanel", &Game_ui::failpanel)
        .field("completePanel", &Game_ui::completePanel)
        .field("instructionpanel", &Game_ui::instructionpanel)
        .field("okbutton", &Game_ui::okbutton)
        .method("okbutton1", &Game_ui::okbutton1)
        .method("Skip", &Game_ui::Skip)
        .method("Pausebutton", &Game_ui::Pausebutton)
        .method("Resumebutton", &Game_ui::Resumebutton)
        .method("Restartbutton", &Game_ui::Restartbutton)
        .method("Nextbutton", &Game_ui::Nextbutton)
        .method("Homebutton", &Game_ui::Homebutton)
        .method("CompletePanel", &Game_ui::CompletePanel)
        .method("FailPanel", &Game_ui::FailPanel);
}

void Game_ui::Start() {
    Instance = this;
    // The OK button is switched on 3 seconds after the start; the string must match the name given
    // in Reflect.
    Invoke("okbutton1", 3.f);
}

void Game_ui::okbutton1() {
    if (okbutton) okbutton->SetActive(true);
}
void Game_ui::Skip() {
    if (instructionpanel) instructionpanel->SetActive(false);
}
void Game_ui::Pausebutton() {
    if (pausepanel) pausepanel->SetActive(true);
}
void Game_ui::Resumebutton() {
    if (pausepanel) pausepanel->SetActive(false);
}
void Game_ui::Restartbutton() {
    // The level number is left as it is, so the same level starts again.
    engine::SceneManager::LoadScene(scenes::ZombieHunter);
}
void Game_ui::Nextbutton() {
    // Level 11 is the last: from 10 the next is 11, and from 11 the player returns to the menu.
    if (LevelSelection1_KT1::levelnum > 10) {
        engine::SceneManager::LoadScene(scenes::MainMenu_Kvo);
        return;
    }
    // Raised before the load, because the new scene's GameManager reads it while waking.
    LevelSelection1_KT1::levelnum += 1;
    engine::SceneManager::LoadScene(scenes::ZombieHunter);
}
void Game_ui::Homebutton() {
    engine::SceneManager::LoadScene(scenes::MainMenu_Kvo);
}
void Game_ui::CompletePanel() {
    if (completePanel) completePanel->SetActive(true);
}
void Game_ui::FailPanel() {
    if (failpanel) failpanel->SetActive(true);
}
