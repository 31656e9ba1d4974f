// The narrator of the headless demo: what it tells of the hunt's news, in which order, and the
// exit code its verdict gives. The demo itself (tests/app/demo_narration.sh) tells a real hunt.
#include "app/Narrator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "state/HuntNews.hpp"

namespace {

class NarratorTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
    void TearDown() override { engine::PlayerPrefs::DeleteAll(); }
    std::vector<std::string> lines;
    engine::Engine engine_;
    longshot::Narrator narrator{[this](const std::string& l) { lines.push_back(l); }};
};

// The killing bullet's animal falls before its zone is paid within one physics step; the
// player sees the hit first, so the kill waits for the end of the frame.
TEST_F(NarratorTest, KillIsToldAfterTheHitOfItsFrame) {
    hunt_news::ShotFired();
    hunt_news::AnimalDown("StagWild(Clone)", 200);
    hunt_news::ZonePaid("Heart", 150);
    EXPECT_EQ(lines, (std::vector<std::string>{"heart shot +150"}));
    narrator.AfterFrame();
    EXPECT_EQ(lines, (std::vector<std::string>{"heart shot +150", "stag down +200"}));
}

TEST_F(NarratorTest, AnimalsAreToldByTheirSpecies) {
    const std::pair<const char*, const char*> cases[] = {
        {"StagWild(Clone)", "stag down +200"}, {"LionCharging(Clone)", "lion down +200"},
        {"BearTerritorial", "bear down +200"}, {"Zebra", "zebra down +200"},
        {"Wild(Clone)", "wild down +200"},     {"", "animal down +200"},
    };
    for (const auto& [name, told] : cases) {
        lines.clear();
        hunt_news::AnimalDown(name, 200);
        narrator.AfterFrame();
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines.back(), told) << name;
    }
}

TEST_F(NarratorTest, SummaryCountsShotsHitsByZoneAndCoins) {
    for (int n = 0; n < 5; ++n) hunt_news::ShotFired();
    hunt_news::ZonePaid("Brain", 200);
    hunt_news::ZonePaid("Head", 100);
    hunt_news::ZonePaid("Brain", 200);
    hunt_news::AnimalDown("Deer(Clone)", 200);
    engine::PlayerPrefs::SetInt("Coins", 700);
    narrator.AfterFrame();
    lines.clear();
    narrator.Finish(0, "");
    const std::vector<std::string> expected = {
        "summary",
        "  shots fired   5",
        "  hits          3: brain 2, head 1",
        "  coins earned  700 (500 for hits, 200 for kills)",
    };
    ASSERT_GE(lines.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
    EXPECT_EQ(lines[5], "  balance       $ 700");
}

// Without a won level the run fails: 1 when the run itself went well, the run's own code
// (a failed or malformed script) otherwise, always with one line saying why.
TEST_F(NarratorTest, VerdictWithoutAWonLevel) {
    struct Case {
        int code;
        const char* failure;
        int exit;
        const char* last;
    };
    const Case cases[] = {
        {0, "", 1, "hunt not won: the run ended before a level was decided"},
        {1, "autoplay: x:3: expected a, got b", 1,
         "hunt not won: the script failed: autoplay: x:3: expected a, got b"},
        {2, "", 2, "hunt not won: the script failed"},
    };
    for (const Case& c : cases) {
        lines.clear();
        EXPECT_EQ(narrator.Finish(c.code, c.failure), c.exit) << c.last;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.last);
    }
}

}  // namespace
