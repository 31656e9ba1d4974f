// The menu's rewards and small widgets on the player's clock: the 24-hour timed reward, the
// daily calendar's streak and its prize paid into the coins, the zombie locks, the sound switch.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"
#include "kits/rewards/DailyRewardCalendar.hpp"
#include "menus/IntegrationDailyRewards.hpp"
#include "menus/SettingPanel.hpp"
#include "menus/rewardtimecalculator.hpp"
#include "menus/unlock.hpp"
#include "state/GameStatics.hpp"

namespace {

using engine::GameObject;
using engine::WallClock;

constexpr double kFrame = 1.0 / 60.0;

// The tests set the wall clock themselves, and running frames only gives the components a chance
// to read it. A day passes by calling SetClock and then, for parts that update themselves, running
// a frame.
class Rewards : public ::testing::Test {
  protected:
    engine::Engine engine_;
    engine::LogCapture log_;
    Rewards() {
        ResetGameStatics();
        engine::PlayerPrefs::DeleteAll();
        SetClock("2026-12-25 21:00:00");
    }
    ~Rewards() override {
        // The set clock is global, so the real one has to be put back for tests that follow.
        WallClock::UseReal();
        engine::PlayerPrefs::DeleteAll();
        engine::AudioListener::pause = false;
        ResetGameStatics();
    }
    // The parsed result is dereferenced without a check, so the text must be a full date and time
    // in the form used in this file.
    static void SetClock(const char* when) { WallClock::Set(*WallClock::Parse(when)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
    }
    // Runs no frame, so a test can still change the objects before the component first updates.
    // The panel starts hidden, and its appearance is then the sign of release.
    rewardtimecalculator* Timed() {
        GameObject* go = engine_.CreateGameObject("Reward");
        auto* r = go->AddComponent<rewardtimecalculator>();
        r->claimbtn = engine_.CreateGameObject("Claim");
        r->RewardPanel = engine_.CreateGameObject("RewardPanel");
        r->RewardPanel->SetActive(false);
        r->timecalculator = engine_.CreateGameObject("Countdown")->AddComponent<engine::ui::Text>();
        return r;
    }
};

TEST_F(Rewards, TimedRewardCountsDownAndReleasesAtTwentyThreeHoursFiftyEight) {
    rewardtimecalculator* r = Timed();
    Frames(1);
    r->ClaimTime();
    EXPECT_EQ(engine::PlayerPrefs::GetString("claimTime"), "2026-12-25 21:00:00");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("T"), 1);
    EXPECT_FALSE(r->claimbtn->activeSelf());
    Frames(1);
    // Each unit is counted down separately, from 23, 59 and 60, with no carry, so the seconds read
    // 60 when none have passed.
    EXPECT_EQ(r->timecalculator->text, "23 : 59 : 60");
    struct Case {
        const char* clock;
        const char* shows;
        bool released;
    };
    // After 1:02:03 the label is 23 - 1, 59 - 2 and 60 - 3, so "22 : 57 : 57". At 23:57:00 it is
    // "0 : 2 : 60", and one minute later the reward is released. The cases run in time order
    // because the claim is stored once, before the loop.
    for (Case c : {Case{"2026-12-25 22:02:03", "22 : 57 : 57", false},
                   Case{"2026-12-26 20:57:00", "0 : 2 : 60", false},
                   Case{"2026-12-26 20:58:00", "", true}}) {
        SetClock(c.clock);
        Frames(1);
        EXPECT_EQ(r->timecalculator->text, c.shows) << c.clock;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("T"), c.released ? 0 : 1) << c.clock;
        EXPECT_EQ(r->RewardPanel->activeSelf(), c.released) << c.clock;
        EXPECT_EQ(r->claimbtn->activeSelf(), c.released) << c.clock;
    }
}

TEST_F(Rewards, ARestartADayLaterReleasesOnTheFirstFrame) {
    // The fixture's clock stands at 21:00 on the 25th, so this claim is 25 hours old.
    engine::PlayerPrefs::SetString("claimTime", "2026-12-24 20:00:00");
    engine::PlayerPrefs::SetInt("T", 1);
    rewardtimecalculator* r = Timed();
    // As a restart during the wait would leave it: claimed, with the button hidden.
    r->claimbtn->SetActive(false);
    Frames(1);
    EXPECT_TRUE(r->RewardPanel->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("T"), 0);
    EXPECT_FALSE(log_.contains("was read as")) << "\"T\" is read as the int it is";
}

TEST_F(Rewards, AnUnreadableClaimOrAClockSetBackReleasesNothingAndSaysSoOnce) {
    struct Case {
        const char* stored;
        const char* line;
    };
    // The first value cannot be parsed, and the second lies five days ahead of the clock. In both
    // cases the wait stays on, with "T" still 1.
    for (Case c : {Case{"yesterday-ish", "is not a date and time"},
                   Case{"2026-12-30 10:00:00", "the clock is before"}}) {
        engine::PlayerPrefs::SetString("claimTime", c.stored);
        engine::PlayerPrefs::SetInt("T", 1);
        rewardtimecalculator* r = Timed();
        // Five frames, so a message repeated on each update would be counted five times and fail.
        Frames(5);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("T"), 1) << c.stored;
        EXPECT_FALSE(r->RewardPanel->activeSelf()) << c.stored;
        EXPECT_EQ(r->timecalculator->text, "23 : 59 : 60") << c.stored << ": the full wait shows";
        size_t lines = 0;
        // The log keeps the lines of both cases, but each case searches for its own wording, so
        // the counts do not mix.
        for (const auto& l : log_.lines()) lines += l.find(c.line) != std::string::npos;
        EXPECT_EQ(lines, 1u) << c.stored;
        engine::Destroy(&r->gameObject());
        Frames(1);
    }
}

TEST_F(Rewards, DailyPrizeIsPaidIntoTheCoinsAndTheStreakFollowsTheDays) {
    GameObject* menu = engine_.CreateGameObject("Calendar");
    auto* calendar = menu->AddComponent<kits::DailyRewardCalendar>();
    for (int amount : {100, 150, 200, 250, 300, 400, 600})
        calendar->prizes.push_back({"Coins", amount});
    // The calendar decides whether a claim is allowed, and this component pays the prize into the
    // coins. The frame below lets it start before the first claim.
    menu->AddComponent<IntegrationDailyRewards>();
    engine::PlayerPrefs::SetInt("Coins", 250);
    Frames(1);
    EXPECT_TRUE(calendar->Claim());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 350);
    EXPECT_FALSE(calendar->Claim()) << "once a day";
    struct Case {
        const char* clock;
        int day;
        int coins;
    };
    // The coins go 350 + 150 = 500, then + 200 = 700, and after the missed day the streak restarts
    // at prize 0: + 100 = 800. Calendar days count, not 24-hour spans: the first two claims are 11
    // hours apart and the next nearly 40, yet the streak holds.
    for (Case c : {Case{"2026-12-26 08:00:00", 1, 500}, Case{"2026-12-27 23:59:00", 2, 700},
                   Case{"2026-12-29 09:00:00", 0, 800}}) {  // the 28th was missed
        SetClock(c.clock);
        EXPECT_EQ(calendar->ClaimableDay(), c.day) << c.clock;
        EXPECT_TRUE(calendar->Claim()) << c.clock;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), c.coins) << c.clock;
    }
    SetClock("2026-12-20 09:00:00");  // set back
    // -1 means that nothing can be claimed, here because the clock is earlier than the last claim
    // on the 29th.
    EXPECT_EQ(calendar->ClaimableDay(), -1);
    EXPECT_FALSE(calendar->Claim());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 800);
    menu->GetComponent<IntegrationDailyRewards>()->SetEnabled(false);
    SetClock("2026-12-30 09:00:00");
    // The claim itself still succeeds while the paying component is disabled, so the day is used
    // up with no coins added.
    EXPECT_TRUE(calendar->Claim());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 800) << "no hook, no payment";
}

TEST_F(Rewards, ZombieLocksOpenOneLevelPastTheBestEverCompleted) {
    struct Case {
        int unlocked, status;
        int hidden;
        int statusAfter;
    };
    // The larger of the two values plus one gives the open levels, kept between 1 and 10: 2 and 5
    // open 6, -3 and -1 still open 1, and 12 stops at 10. The stored status rises to the larger
    // value, uncapped, and never drops.
    for (Case c : {Case{2, 5, 6, 5}, Case{0, 0, 1, 0}, Case{4, 1, 5, 4}, Case{-3, -1, 1, -1},
                   Case{12, 0, 10, 12}}) {
        engine::PlayerPrefs::SetInt("Unlock", c.unlocked);
        engine::PlayerPrefs::SetInt("UnlockStatus", c.status);
        GameObject* list = engine_.CreateGameObject("ZombieList");
        auto* locks = list->AddComponent<unlock>();
        for (int i = 0; i < 10; ++i) locks->Locks.push_back(engine_.CreateGameObject("Lock"));
        Frames(1);
        int hidden = 0;
        for (auto& l : locks->Locks) hidden += !l->activeSelf();
        EXPECT_EQ(hidden, c.hidden) << c.unlocked << "/" << c.status;
        EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockStatus"), c.statusAfter)
            << c.unlocked << "/" << c.status;
        // The locks are not children of the list, so they are destroyed one by one.
        for (auto& l : locks->Locks) engine::Destroy(l.get());
        engine::Destroy(list);
        Frames(1);
    }
}

TEST_F(Rewards, SoundSwitchPausesEverythingAndResumesIt) {
    auto* panel = engine_.CreateGameObject("Settings")->AddComponent<SettingPanel>();
    panel->Soundfun();
    // The flag is true while the sound is off: the first call sets it and pauses the listener, and
    // the second resumes it.
    EXPECT_TRUE(SettingPanel::issound);
    EXPECT_TRUE(engine::AudioListener::pause);
    panel->Soundfun();
    EXPECT_FALSE(engine::AudioListener::pause);
    panel->Musicfun();
    EXPECT_TRUE(SettingPanel::ismusic);
}

}  // namespace
