#pragma once
// The hunt told as a player would see it happen, one line each: the menu's balance, a rifle
// bought, the level and its briefing, each paying hit with its zone and coins, each animal
// down, the level won or lost and what it unlocked; at the end a short summary and whether the
// hunt was won. The demo of play.sh runs with it (--narrate). It reads the game's state after
// every frame and hears shots, hits and kills from the hunt's news.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/HuntNews.hpp"

namespace longshot {

class Narrator : public hunt_news::Listener {
  public:
    using Sink = std::function<void(const std::string& line)>;
    // Listens to the hunt's news until destroyed.
    explicit Narrator(Sink sink);
    ~Narrator() override;
    Narrator(const Narrator&) = delete;
    Narrator& operator=(const Narrator&) = delete;

    // Reads what the last frame changed.
    void AfterFrame();
    // Tells the summary and the verdict. Returns the exit code: `code` (the run's own) when it
    // is not 0, else 0 when a hunt was won and 1 (with one line saying why) when none was.
    // `scriptFailure` is the script's failure line, if it failed.
    int Finish(int code, std::string_view scriptFailure);

    void ShotFired() override;
    void ZonePaid(std::string_view zone, int coins) override;
    void AnimalDown(std::string_view animal, int coins) override;

  private:
    void Say(std::string line);
    void WatchScene();
    void WatchPurchases();
    void WatchLevel();
    void LevelStarted();
    void LevelWon();
    void LevelLost();
    void TellDowns();

    Sink sink_;
    // Kills of this frame, told after it: the bullet that kills pays its zone later in the same
    // physics step, and a player sees the hit before the animal falls.
    std::vector<std::string> downs_;
    std::string scene_;
    std::vector<int> owned_;  // the rifles' "Gun"n keys as last seen; empty before the first look

    // The level being played, as its HUD shows it.
    uint64_t hud_ = 0;      // the HUD's instance id (0: none): a new HUD is a new level
    bool briefed_ = false;  // its objective panel has shown
    bool started_ = false;
    bool decided_ = false;
    std::string board_;  // "Forest ", "Snow ", "Desert " or "" (no environment chosen)
    const char* boardKey_ = nullptr;
    int boardBefore_ = 0;
    double startedAt_ = 0.0;

    int shots_ = 0;
    std::vector<std::pair<std::string, int>> hits_;  // zone, count, in the order first struck
    int hitCoins_ = 0;
    int killCoins_ = 0;
    double huntSeconds_ = 0.0;
    int won_ = 0;
    std::string lost_;  // why the last lost level was lost
};

}  // namespace longshot
