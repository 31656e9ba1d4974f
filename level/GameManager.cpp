/*
 * Runs one zombie hunt for the level number held in LevelSelection1_KT1. Awake checks that the
 * lists have an entry for that number, Start switches the level on, places the player and writes
 * the objective, and enemydeadcount then counts kills up to the target. Reaching it stores the
 * progress and schedules LevelCompete, which shows the panel through Game_ui. Level numbers count
 * from 1 and the lists from 0, so each lookup subtracts 1 after a range check.
 */
#include "level/GameManager.hpp"

#include <fmt/format.h>

#include "ads/CustomAnalytics.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"
#include "level/Game_ui.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "state/Coins.hpp"
#include "state/PrefKeys.hpp"

LONGSHOT_COMPONENT(GameManager, engine::Behaviour)

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.field("player1", &GameManager::player1)
        .field("startpoint", &GameManager::startpoint)
        .field("Level", &GameManager::Level)
        .field("num", &GameManager::num)
        .field("deadanimal", &GameManager::deadanimal)
        .field("Animalkill", &GameManager::Animalkill)
        .field("mytext", &GameManager::mytext)
        .method("enemydeadcount", &GameManager::enemydeadcount)
        .method("LevelCompete", &GameManager::LevelCompete)
        .method("waitplayer", &GameManager::waitplayer)
        .method("waitonplayer", &GameManager::waitonplayer);
}

// The counts in these texts are fixed here, while the target that ends a level comes from
// Animalkill, so a change to one needs the same change in the other.
std::string GameManager::ObjectiveFor(int levelnum) {
    if (levelnum == 1) return "Hunt  2 infected Animals! ";
    if (levelnum == 2) return "Hunt  3 infected Animals! ";
    if (levelnum == 3) return "Hunt  4 infected Animals! ";
    if (levelnum >= 4 && levelnum <= 11) return "Hunt  5 infected Animals! ";
    return {};
}

// Returns null both for a number outside the list and for an entry left empty. Level 3 reads index
// 2; in a list of two it gives null.
template <typename T>
T* GameManager::Entry(std::vector<engine::Ref<T>>& list, int levelnum) {
    if (levelnum < 1 || levelnum > static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(levelnum - 1)].get();
}

// Every level number that can be reached needs its content; a gap is refused at load in one
// line rather than found in the middle of a hunt.
void GameManager::Awake() {
    Instance = this;
    if (!engine::Application::isPlaying) return;  // measured by a tool: no level is chosen
    const int n = LevelSelection1_KT1::levelnum;
    // The first gap in this order is the one reported. Animalkill holds plain numbers, so only its
    // length is checked, not the target itself.
    const char* missing = !Entry(Level, n)                                   ? "Level"
                          : !Entry(startpoint, n)                            ? "startpoint"
                          : n < 1 || n > static_cast<int>(Animalkill.size()) ? "Animalkill"
                                                                             : nullptr;
    if (missing) {
        engine::LogError("GameManager: zombie level {}: no entry in {}", n, missing);
        engine::Application::exitCode = 1;
        engine::Application::Quit();
    }
}

void GameManager::Start() {
    Instance = this;
    engine::Log("current_{}", num);
    const int n = LevelSelection1_KT1::levelnum;
    if (engine::GameObject* level = Entry(Level, n)) level->SetActive(true);
    waitplayer();
    const std::string objective = ObjectiveFor(n);
    if (!objective.empty() && mytext) mytext->text = objective;
    static const char* const kMarks[] = {"1111111", "222222222", "33333333333333", "4444444"};
    if (n >= 1 && n <= 4) engine::Log("{}", kMarks[n - 1]);
    CustomAnalytics::logLevelStarted("Current_Playing_Level_Zombiemode_", std::to_string(n));
}

void GameManager::enemydeadcount() {
    deadanimal += 1;
    const int n = LevelSelection1_KT1::levelnum;
    if (n < 1 || n > static_cast<int>(Animalkill.size())) return;
    // With targets {2, 3} on level 2, the first two kills return here and the third goes on.
    if (deadanimal < Animalkill[static_cast<size_t>(n - 1)]) return;
    engine::Log("levelcomplete");
    // The panel comes 4 seconds later, but the coins and the unlock below are stored at once and
    // do not wait for it. The string must match the name given in Reflect.
    Invoke("LevelCompete", 4.f);
    const int score = engine::PlayerPrefs::GetInt(keys::coinscore);
    engine::PlayerPrefs::SetInt(keys::coinscore, coins::SaturatingAdd(score, 200));
    const int times = engine::PlayerPrefs::GetInt(keys::LevelsZombie);
    if (times >= 1) engine::PlayerPrefs::SetInt(keys::Unlock, n);  // the same value, however often
}

void GameManager::LevelCompete() {
    // The panel is skipped when no Game_ui has registered itself; the analytics event is sent
    // either way.
    if (Game_ui* hud = Game_ui::Instance.get()) hud->CompletePanel();
    CustomAnalytics::logLevelStarted("Current_Level_Complete",
                                     std::to_string(LevelSelection1_KT1::levelnum));
}

void GameManager::waitplayer() {
    engine::Transform* start = Entry(startpoint, LevelSelection1_KT1::levelnum);
    if (!player1 || !start) return;
    player1->SetPosition(start->position());
    player1->SetRotation(start->rotation());
}

void GameManager::waitonplayer() {
    if (player1) player1->gameObject().SetActive(true);
}
