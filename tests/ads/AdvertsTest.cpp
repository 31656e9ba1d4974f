// The advert loader, the mediation layer and the house network as the game runs them: the
// placement walk, the reward paid once, the frequency cap, the house creatives on screen in real
// time, and nothing at all before the player agrees.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/Adscaller.hpp"
#include "ads/AdvertLayer.hpp"
#include "ads/CustomAnalytics.hpp"
#include "ads/FBEventHandler.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/services/Services.hpp"
#include "engine/ui/Text.hpp"
#include "kits/ads/HouseAdView.hpp"
#include "kits/ads/HouseNetwork.hpp"
#include "kits/ads/ScriptedNetwork.hpp"
#include "kits/analytics/AnalyticsBackend.hpp"
#include "state/GameStatics.hpp"

namespace {

using kits::ads::AdNetwork;
using kits::ads::ScriptedNetwork;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;

// Gives each test a fresh engine, an empty preferences store and a log capture. No consent is
// stored and no advert layer is installed here, so a test first scripts its network and
// preferences and then calls Agree, or installs the layer itself.
class Adverts : public ::testing::Test {
  protected:
    // The process id and the test name keep test runs side by side out of each other's folders.
    fs::path folder_ = fs::temp_directory_path() /
                       ("longshot-ads-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;

    Adverts() {
        // Game statics and files left by an earlier run would otherwise leak into this test. The
        // preferences have to be open before they can be emptied.
        ResetGameStatics();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        engine::PlayerPrefs::Open(folder_);
        engine::PlayerPrefs::DeleteAll();
        engine::Content::SetRoot(fs::path(LONGSHOT_SOURCE_DIR) / "content");
        engine::Time::timeScale = 1.f;
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallServices(*engine_);
    }
    ~Adverts() override {
        // The engine goes first, while the network, the analytics back end and the preferences its
        // objects may use still exist.
        engine_.reset();
        AdNetwork::Uninstall();
        AdvertLayer::useScriptedNetwork = false;
        kits::analytics::AnalyticsBackend::Stop();
        engine::PlayerPrefs::Close();
        engine::Content::ClearPrefabCache();
        fs::remove_all(folder_);
        engine::Time::timeScale = 1.f;
        ResetGameStatics();
    }
    // The layer as the game brings it up once the player has agreed.
    void Agree(bool scripted) {
        // The network choice and the consent are both set before the install, so the layer finds
        // them in place.
        AdvertLayer::useScriptedNetwork = scripted;
        engine::PlayerPrefs::SetInt("GDPRConsentAd", 1);
        InstallAdvertLayer(*engine_);
    }
    // Valid only while a ScriptedNetwork is installed: with another network, or none, the cast
    // yields null.
    ScriptedNetwork& Scripted() { return *dynamic_cast<ScriptedNetwork*>(AdNetwork::Current()); }
    void Frames(int n) {
        // Each frame is handed a fixed 1/60 second without waiting, so 2.5 seconds of engine time
        // is about 150 frames and passes as fast as they run.
        for (int i = 0; i < n; ++i) engine_->Frame(kFrame);
    }
    // Frames with a little real time between them, for what the worker threads do (bounded).
    template <typename Fn>
    bool UntilReal(Fn done) {
        // At most 2000 rounds with a 2 ms sleep, so a condition that never comes true fails after
        // some four seconds of sleep plus the frames' own time.
        for (int i = 0; i < 2000; ++i) {
            Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    size_t Logged(const std::string& text) const {
        size_t n = 0;
        // Counts the lines that contain the text, not its occurrences; each comparison adds 0 or
        // 1.
        for (const auto& l : log_.lines()) n += l.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(Adverts, FirstPlacementFailsAndTheSecondLoads) {
    AdvertLayer::useScriptedNetwork = true;
    // Installed before Agree so that the answer is scripted ahead of the first load; the test
    // relies on Agree keeping this network.
    AdNetwork::Install(std::make_unique<ScriptedNetwork>());
    Scripted().AnswerLoad("house_interstitial_1", {true, "no fill", 1});
    Agree(true);
    Frames(6);
    FBEventHandler* loader = FBEventHandler::instance.get();
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->is_Available_Interest);
    EXPECT_FALSE(loader->firstIDcheck);
    EXPECT_FALSE(loader->secondIDcheck);
    // Together with the single failure line below, this shows that the advert now available came
    // from the second placement.
    EXPECT_EQ(Scripted().loadsStarted("house_interstitial_2"), 1);
    EXPECT_EQ(Logged("Interstitial ad fb failed to load with error: no fill"), 1u);
    EXPECT_EQ(Logged("Interstitial ad fb loaded."), 1u);
}

// All three interstitial placements refuse. Ten frames leave room for a further attempt, so three
// failure lines and three loads in all show that the walk ends instead of starting over.
TEST_F(Adverts, ThreeFailuresAndNoFourthLoad) {
    AdNetwork::Install(std::make_unique<ScriptedNetwork>());
    for (const char* p : {"house_interstitial_1", "house_interstitial_2", "house_interstitial_3"})
        Scripted().AnswerLoad(p, {true, "network down", 1});
    Agree(true);
    Frames(10);
    EXPECT_EQ(Logged("Interstitial ad fb failed to load with error: network down"), 3u);
    int loads = 0;
    for (const char* p : {"house_interstitial_1", "house_interstitial_2", "house_interstitial_3"})
        loads += Scripted().loadsStarted(p);
    EXPECT_EQ(loads, 3);
    FBEventHandler::instance->ShowInterstitial();
    Frames(3);
    EXPECT_EQ(Scripted().showsStarted(), 0) << "show with nothing loaded does nothing";
}

// The scripted show reports the video both validated and completed. Both log lines must appear,
// yet the coins go from 250 to 400 and not to 550.
TEST_F(Adverts, ValidatedAndCompletedTellTheMediationTwiceAndPayOnce) {
    AdNetwork::Install(std::make_unique<ScriptedNetwork>());
    Scripted().AnswerShow("house_rewarded", {2, true, true, false});
    engine::PlayerPrefs::SetInt("Coins", 250);
    Agree(true);
    // Gives the rewarded placement time to load before it is offered.
    Frames(4);
    Adscaller::instance->ShowRewardedOffer();
    Frames(6);
    EXPECT_EQ(Logged("Rewarded video ad validated by server"), 1u);
    EXPECT_EQ(Logged("Rewarded video ad Completed by server"), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 250 + 150) << "one reward per video";
    EXPECT_EQ(Adscaller::instance->rewardsPaid, 1);
    EXPECT_EQ(Logged("Rewarded video ad did close."), 1u);
    Frames(4);
    EXPECT_TRUE(FBEventHandler::instance->is_Available_RewardVideo) << "loaded again after closing";
}

// The preferences start empty, so the first call below counts as the first level ever ended.
TEST_F(Adverts, InterstitialsWaitForTheSecondLevelAndKeepTheirDistance) {
    AdNetwork::Install(std::make_unique<ScriptedNetwork>());
    Agree(true);
    Frames(4);
    Adscaller* layer = Adscaller::instance.get();
    layer->on_fail_sucess_commercial_AD();  // the end of the first level ever
    Frames(2);
    EXPECT_EQ(layer->interstitialsShown, 0);
    layer->on_fail_sucess_commercial_AD();  // the second
    Frames(4);
    EXPECT_EQ(layer->interstitialsShown, 1);
    layer->on_levelselection();  // too soon after
    Frames(4);
    EXPECT_EQ(layer->interstitialsShown, 1);
    // About 5460 frames of engine time, so the test does not have to wait 91 seconds by the clock.
    Frames(static_cast<int>(91 / kFrame));
    layer->on_levelselection();
    // No frame runs between the call and this check, so the count has to rise within the call
    // itself.
    EXPECT_EQ(layer->interstitialsShown, 2);
    layer->on_pause_AD();  // the configuration shows nothing when pausing
    EXPECT_EQ(layer->interstitialsShown, 2);
}

// Real seconds here means the unscaled time given to the frames, not the wall clock. At a
// timeScale of 0.0001 the roughly 5.2 seconds run below come to about 0.0005 scaled seconds, so a
// close button waiting on scaled time would still be hidden at the end.
TEST_F(Adverts, HouseInterstitialClosesOnlyAfterFiveRealSecondsEvenWhenTheGameIsHeld) {
    // Puts the player past the first level, whose end shows no interstitial.
    engine::PlayerPrefs::SetInt(Adscaller::kLevelsEndedKey, 5);
    Agree(false);
    Frames(static_cast<int>(2.5 / kFrame));  // the placements' load delays
    ASSERT_TRUE(FBEventHandler::instance->is_Available_Interest)
        << "the house network filled it" << [&] {
               // Runs only if the assertion fails, since gtest evaluates the streamed message just
               // then; it adds the whole captured log.
               std::string all;
               for (const auto& l : log_.lines()) all += "\n" + l;
               return all;
           }();
    engine::Time::timeScale = 0.0001f;  // behind the failure panel
    Adscaller::instance->on_fail_sucess_commercial_AD();
    Frames(2);
    auto views = engine::FindObjectsOfType<kits::ads::HouseAdView>();
    ASSERT_EQ(views.size(), 1u);
    kits::ads::HouseAdView* view = views.front();
    EXPECT_FALSE(view->closeButton->activeSelf());
    // Closing this early must have no effect: the view is used again below and has to be there
    // still.
    view->Close();  // not yet
    // Two frames and 4 seconds stay short of the five; the 1.2 seconds that follow bring the total
    // to about 5.2.
    Frames(static_cast<int>(4.0 / kFrame));
    EXPECT_FALSE(view->closeButton->activeSelf());
    Frames(static_cast<int>(1.2 / kFrame));
    EXPECT_TRUE(view->closeButton->activeSelf());
    view->Close();
    Frames(3);
    EXPECT_TRUE(engine::FindObjectsOfType<kits::ads::HouseAdView>().empty());
    EXPECT_EQ(Logged("Interstitial ad did close."), 1u);
    EXPECT_EQ(Logged("Interstitial ad fb logged impression."), 1u);
}

// One account goes through both endings: a skip after three seconds leaves it at 100, and watching
// to the end brings it to 250, a reward of 150.
TEST_F(Adverts, HouseVideoPaysWhenWatchedAndNotWhenSkipped) {
    engine::PlayerPrefs::SetInt("Coins", 100);
    Agree(false);
    Frames(static_cast<int>(2.5 / kFrame));
    ASSERT_TRUE(FBEventHandler::instance->is_Available_RewardVideo);
    Adscaller::instance->ShowRewardedOffer();
    Frames(2);
    auto* view = engine::FindObjectsOfType<kits::ads::HouseAdView>().front();
    EXPECT_EQ(view->countdown->text, "Reward in 15");
    Frames(static_cast<int>(3 / kFrame));
    view->Skip();
    Frames(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 100) << "skipped: no reward";
    Frames(static_cast<int>(2.5 / kFrame));  // loaded again
    Adscaller::instance->ShowRewardedOffer();
    Frames(2);
    // Looked up again, because the second offer is not shown by the view that was skipped.
    view = engine::FindObjectsOfType<kits::ads::HouseAdView>().front();
    // Just past the 15 seconds the countdown began with, so the reward is earned before Close is
    // called.
    Frames(static_cast<int>(15.2 / kFrame));
    EXPECT_TRUE(view->rewardEarned());
    EXPECT_EQ(view->closeLabel->text, "Collect");
    view->Close();
    Frames(3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 250);
}

// Installs the layer directly rather than through Agree, so no consent value is stored. The report
// sent next must leave no trace either: no back end, no database file and no log line.
TEST_F(Adverts, BeforeConsentNothingRunsAndNothingIsWritten) {
    InstallAdvertLayer(*engine_);
    CustomAnalytics::logLevelStarted("GamePlay_Pause", "12");
    Frames(30);
    EXPECT_EQ(AdNetwork::Current(), nullptr);
    EXPECT_EQ(FBEventHandler::instance.get(), nullptr);
    EXPECT_EQ(kits::analytics::AnalyticsBackend::Get(), nullptr);
    EXPECT_FALSE(fs::exists(folder_ / "analytics.db"));
    for (const char* word : {"level ", "Analytics", "adverts", "Interstitial", "RewardedVideo"})
        EXPECT_EQ(Logged(word), 0u) << word;
    // The layer is already installed at this point, so the frames that follow check that it does
    // not take a change to 2 as agreement.
    engine::PlayerPrefs::SetInt("GDPRConsentAd", 2);  // any other value is no consent either
    Frames(5);
    EXPECT_EQ(AdNetwork::Current(), nullptr);
}

TEST_F(Adverts, ReportsAreNamedFromTheirTwoTextsAndBackEndErrorsStayInTheLog) {
    Agree(true);
    Frames(1);
    auto* backend = kits::analytics::AnalyticsBackend::Get();
    ASSERT_NE(backend, nullptr);
    // Waits in real time because a fixed number of frames could pass before a worker thread has
    // written this line.
    ASSERT_TRUE(UntilReal([&] { return Logged("Enabling data collection.") == 1; }));
    EXPECT_TRUE(AdvertConfig::analytics);
    struct Case {
        const char* level;
        const char* number;
        const char* line;
    };
    // The two texts are joined by a colon and nothing is trimmed: "Rate " keeps its blank, which
    // gives "Rate :MainMenu".
    for (Case c : {Case{"GamePlay_Pause", "12", "Analytics: logLevelStarted:GamePlay_Pause:12"},
                   Case{"Current_Playing_Level_Zombiemode_", "3",
                        "Analytics: logLevelStarted:Current_Playing_Level_Zombiemode_:3"},
                   Case{"Rate ", "MainMenu", "Analytics: logLevelStarted:Rate :MainMenu"}}) {
        CustomAnalytics::logLevelStarted(c.level, c.number);
        EXPECT_EQ(Logged(c.line), 1u) << c.line;
    }
    // From here each back-end call fails. Two reports must give two error lines, so the first
    // failure may neither throw out of the call nor silence the second.
    backend->FailEveryCall(true);
    CustomAnalytics::logLevelStarted("GamePlay_Home", "4");
    CustomAnalytics::logLevelStarted("GamePlay_Home", "5");
    EXPECT_EQ(Logged("Analytics: Error in Analytics: "), 2u)
        << "one line per report, and the game goes on";
    // Runs the engine on after the failures, to show that they do not disturb later frames.
    Frames(2);
}

}  // namespace
