/*
 * Runs a claim-and-wait cycle whose state lives in PlayerPrefs. ClaimTime stores the local time
 * and sets "T" to 1; from then on Update works out the elapsed seconds from that stamp every frame
 * and, once the wait is over, sets "T" back to 0 and brings the button and panel back. Nothing is
 * counted in memory, so time spent with the game closed counts too.
 */
#include "menus/rewardtimecalculator.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"

LONGSHOT_COMPONENT(rewardtimecalculator, engine::Behaviour)

namespace {
constexpr const char* kClaimTime = "claimTime";
constexpr const char* kT = "T";
}  // namespace

void rewardtimecalculator::Reflect(engine::TypeBuilder<rewardtimecalculator>& t) {
    t.field("claimbtn", &rewardtimecalculator::claimbtn)
        .field("RewardPanel", &rewardtimecalculator::RewardPanel)
        .field("timecalculator", &rewardtimecalculator::timecalculator)
        .field("timenow", &rewardtimecalculator::timenow)
        .method("ClaimTime", &rewardtimecalculator::ClaimTime);
}

std::string rewardtimecalculator::Countdown(long long elapsed) {
    // Takes 0 up to kWait. 3725 seconds is 1 h 2 min 5 s and gives "22 : 57 : 55". The seconds
    // part runs from 60 down to 1, so an elapsed 0 reads "23 : 59 : 60", and the last text before
    // the wait ends, at 86279, is "0 : 2 : 1".
    const long long h = elapsed / 3600, m = (elapsed / 60) % 60, s = elapsed % 60;
    return fmt::format("{} : {} : {}", 23 - h, 59 - m, 60 - s);
}

void rewardtimecalculator::ClaimTime() {
    timenow = engine::WallClock::Format(engine::WallClock::LocalSeconds());
    engine::PlayerPrefs::SetString(kClaimTime, timenow);
    engine::PlayerPrefs::SetInt(kT, 1);
    if (claimbtn) claimbtn->SetActive(false);
    // Only the object is shown here; Update writes the countdown into it.
    if (timecalculator) timecalculator->gameObject().SetActive(true);
}

void rewardtimecalculator::Start() {
    if (timecalculator) timecalculator->gameObject().SetActive(true);
    // "T" is an int; text under it (a damaged or foreign save) reads as no claim under way.
    if (engine::PlayerPrefs::HasString(kT))
        engine::Log("timed reward: \"T\" holds text ({}), not a number; no claim is counting down",
                    engine::PlayerPrefs::GetString(kT));
}

void rewardtimecalculator::Update() {
    if (engine::PlayerPrefs::GetInt(kT) != 1) return;
    const long long now = engine::WallClock::LocalSeconds();
    const std::string stored = engine::PlayerPrefs::GetString(kClaimTime);
    const auto claimed = engine::WallClock::Parse(stored);
    if (!claimed) {
        // Unreadable: the wait starts again from now rather than never ending or paying out.
        engine::Log(
            "timed reward: \"claimTime\" ({}) is not a date and time; the wait starts again now",
            stored.substr(0, 40));
        // The new stamp is in the format Parse expects, so the next frame counts normally and the
        // message above is not repeated every frame.
        engine::PlayerPrefs::SetString(kClaimTime, engine::WallClock::Format(now));
        return;
    }
    long long elapsed = now - *claimed;
    if (elapsed < 0) {
        // The clock was set back before the claim: nothing is released, the full wait shows.
        if (!warned_)
            engine::Log("timed reward: the clock is before the claim time; still waiting");
        // Update comes through here every frame while the clock is behind, so the flag limits the
        // message to one for this component's life.
        warned_ = true;
        // A negative value would push Countdown past its range; 0 shows the full wait.
        elapsed = 0;
    }
    if (elapsed >= kWait) {
        // Clearing "T" makes the next Update return at its first line, so the button and panel are
        // switched on once per claim.
        engine::PlayerPrefs::SetInt(kT, 0);
        if (timecalculator) timecalculator->text.clear();
        if (claimbtn) claimbtn->SetActive(true);
        if (RewardPanel) RewardPanel->SetActive(true);
        return;
    }
    if (timecalculator) timecalculator->text = Countdown(elapsed);
}
