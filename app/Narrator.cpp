/*
 * Turns the hunt into lines of text by two routes: game state compared after a frame with what was
 * remembered, and news calls for shots, paid hits and kills. A level passes through briefed,
 * started and decided, and these flags are cleared when the HUD instance changes. Kills are held
 * back until the next AfterFrame or Finish, while paid hits are told at once. The totals run on
 * across levels until Finish prints them and derives the exit code.
 */
#include "app/Narrator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/content/SceneManager.hpp"
#include "engine/core/AsciiCase.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "level/Timer.hpp"
#include "level/TypingText.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"
#include "state/SceneNames.hpp"
#include "targets/DamageCharacter.hpp"

namespace longshot {

namespace {

constexpr int kRifles = 10;  // "Gun0" ... "Gun9"

// "StagWild(Clone)" -> "stag": the species, as the briefing names it.
std::string Species(std::string_view name) {
    // The clone mark goes first, since the endings below are looked for at the very end of the
    // name.
    if (const size_t clone = name.find("(Clone)"); clone != std::string_view::npos)
        name = name.substr(0, clone);
    // At most one ending is removed, and only if something is left before it: an object named just
    // "Wild" is told as "wild".
    for (std::string_view kind : {"Wild", "Charging", "Territorial"})
        if (name.size() > kind.size() && name.substr(name.size() - kind.size()) == kind) {
            name.remove_suffix(kind.size());
            break;
        }
    return name.empty() ? std::string("animal") : engine::AsciiLower(std::string(name));
}

// The briefing as one line: its writers' double spaces and line breaks read as one space.
std::string OneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        // A space is dropped at the start and after another space, so "Kill  the\n stag " becomes
        // "Kill the stag " here and loses its last space below.
        if (space && (out.empty() || out.back() == ' ')) continue;
        out.push_back(space ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool Showing(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

int Coins() {
    return engine::PlayerPrefs::GetInt(keys::Coins);
}

// Unscaled time keeps the hunting seconds independent of the game's time scale.
double RealSeconds() {
    return engine::Time::unscaledTimeAsDouble;
}

}  // namespace

// The listener is registered as a plain pointer to this object, so the destructor has to withdraw
// it.
Narrator::Narrator(Sink sink) : sink_(std::move(sink)) {
    hunt_news::SetListener(this);
}

Narrator::~Narrator() {
    hunt_news::SetListener(nullptr);
}

// Calling an empty std::function throws, so without a sink the lines are dropped.
void Narrator::Say(std::string line) {
    if (sink_) sink_(line);
}

void Narrator::TellDowns() {
    for (std::string& line : downs_) Say(std::move(line));
    downs_.clear();
}

// Kills are told before the level is looked at, so the last animal falls in the text ahead of
// "level complete".
void Narrator::AfterFrame() {
    TellDowns();
    WatchScene();
    WatchPurchases();
    WatchLevel();
}

void Narrator::WatchScene() {
    const std::string& scene = engine::SceneManager::GetActiveScene().name;
    if (scene == scene_) return;
    scene_ = scene;
    if (scene == scenes::MainMenu_Kvo) Say(fmt::format("main menu, balance $ {}", Coins()));
}

void Narrator::WatchPurchases() {
    // The first look only records what is already owned; otherwise rifles from saved progress
    // would be told as bought.
    const bool first = owned_.empty();
    owned_.resize(kRifles, 0);
    // Gun0 is left out, so it is never told as bought. Names count from one: Gun1 is told as rifle
    // 2.
    for (int n = 1; n < kRifles; ++n) {
        const int now = engine::PlayerPrefs::GetInt(keys::Gun(n));
        if (!first && now == 1 && owned_[size_t(n)] != 1)
            Say(fmt::format("rifle {} bought, balance $ {}", n + 1, Coins()));
        owned_[size_t(n)] = now;
    }
}

void Narrator::WatchLevel() {
    GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get();
    const uint64_t id = hud ? hud->GetInstanceID() : 0;
    // The flags must be cleared before they are read below, or a new level would inherit the last
    // one's result. Without a HUD the id is 0, so leaving a level clears them too.
    if (id != hud_) {
        hud_ = id;
        briefed_ = started_ = decided_ = false;
    }
    if (!hud) return;
    const bool objective = Showing(hud->ObjectivePanel);
    if (objective) briefed_ = true;
    // The level starts when the objective panel has been seen and is gone again. Before it first
    // shows, its absence means nothing.
    if (briefed_ && !started_ && !objective) LevelStarted();
    if (!started_ || decided_) return;
    if (Showing(hud->GoodJobPanel) || Showing(hud->successPanel))
        LevelWon();
    else if (Showing(hud->failedPanel))
        LevelLost();
}

void Narrator::LevelStarted() {
    started_ = true;
    startedAt_ = RealSeconds();
    // The board a win advances, as the HUD advances it: the Forest's, the Desert's, else the
    // second board's. No flag at all (a scene started directly) names no environment.
    board_ = Game_Controller_KT1::Forest   ? "Forest "
             : Game_Controller_KT1::Desert ? "Desert "
             : Game_Controller_KT1::Snow   ? "Snow "
                                           : "";
    boardKey_ = Game_Controller_KT1::Forest   ? keys::Unlocked
                : Game_Controller_KT1::Desert ? keys::Unlocked2
                                              : keys::Unlocked1;
    // The value before the win is kept so that LevelWon can tell a new unlock from a replay: 3
    // rising to 4 reads "level 5 unlocked", while 4 staying 4 is just "level complete".
    boardBefore_ = engine::PlayerPrefs::GetInt(boardKey_);
    std::string briefing;
    if (const TypingText* typing = engine::FindObjectOfType<TypingText>(true))
        briefing = OneLine(typing->CharText);
    Say(fmt::format("{}{}level {} started{}{}", Game_Controller_KT1::challenge ? "boss hunt, " : "",
                    board_, GlobalScripts::CurrLevelIndex + 1, briefing.empty() ? "" : ": ",
                    briefing));
}

void Narrator::LevelWon() {
    decided_ = true;
    ++won_;
    huntSeconds_ += RealSeconds() - startedAt_;
    const int board = engine::PlayerPrefs::GetInt(boardKey_);
    if (board > boardBefore_)
        Say(fmt::format("level complete, {}level {} unlocked", board_, board + 1));
    else
        Say("level complete");
}

void Narrator::LevelLost() {
    decided_ = true;
    huntSeconds_ += RealSeconds() - startedAt_;
    // Later findings overwrite earlier ones: the missed demand is the fallback, an expired timer
    // replaces it, and the hunter's death replaces both.
    lost_ = "the kill was not made with the shot the level asks for";
    if (const Timer* timer = Timer::timemanager.get(); timer && timer->time <= 0.f)
        lost_ = "time ran out";
    for (const DamageCharacter* c : engine::FindObjectsOfType<DamageCharacter>(true))
        if (c->gameObject().CompareTag("Player") && c->PlayerDied) lost_ = "the hunter was killed";
    Say("level failed: " + lost_);
}

void Narrator::ShotFired() {
    ++shots_;
}

void Narrator::ZonePaid(std::string_view zone, int coins) {
    const std::string name = engine::AsciiLower(std::string(zone));
    // A linear search over a vector keeps the zones in the order they were first struck, which a
    // map would lose.
    auto at =
        std::find_if(hits_.begin(), hits_.end(), [&](const auto& h) { return h.first == name; });
    if (at == hits_.end())
        hits_.emplace_back(name, 1);
    else
        ++at->second;
    hitCoins_ += coins;
    Say(fmt::format("{} shot +{}", name, coins));
}

void Narrator::AnimalDown(std::string_view animal, int coins) {
    killCoins_ += coins;
    downs_.push_back(fmt::format("{} down +{}", Species(animal), coins));
}

int Narrator::Finish(int code, std::string_view scriptFailure) {
    // Kills reported since the last AfterFrame would otherwise be missing from the text.
    TellDowns();
    // A level still in play has not had its time added yet; a decided one has, and must not be
    // counted twice.
    if (started_ && !decided_) huntSeconds_ += RealSeconds() - startedAt_;
    int hits = 0;
    std::string zones;
    for (const auto& [zone, count] : hits_) {
        hits += count;
        zones += fmt::format("{}{} {}", zones.empty() ? ": " : ", ", zone, count);
    }
    Say("summary");
    Say(fmt::format("  shots fired   {}", shots_));
    Say(fmt::format("  hits          {}{}", hits, zones));
    Say(fmt::format("  coins earned  {} ({} for hits, {} for kills)", hitCoins_ + killCoins_,
                    hitCoins_, killCoins_));
    Say(fmt::format("  time          {:.1f} s hunting, {:.1f} s in all", huntSeconds_,
                    RealSeconds()));
    Say(fmt::format("  balance       $ {}", Coins()));
    // A failing run keeps its own code even if a hunt was won, so a script failure is not hidden
    // by a victory.
    if (code != 0) {
        Say(fmt::format("{}: the script failed{}{}", won_ > 0 ? "hunt won" : "hunt not won",
                        scriptFailure.empty() ? "" : ": ", scriptFailure));
        return code;
    }
    if (won_ > 0) {
        Say("hunt won");
        return 0;
    }
    Say("hunt not won: " + (lost_.empty() ? std::string("the run ended before a level was decided")
                                          : "level failed: " + lost_));
    return 1;
}

}  // namespace longshot
