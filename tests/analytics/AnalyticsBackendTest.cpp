// The analytics back end against a real HTTP server on the loopback address: batches arrive in
// order with nothing lost, everything arrives after the server comes back, logging never waits
// for a stuck endpoint, the queue survives a restart and a corrupt store is kept aside.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "kits/analytics/AnalyticsBackend.hpp"
#include "kits/analytics/EventQueue.hpp"
#include "tests/analytics/LoopbackServer.hpp"

namespace {

using kits::analytics::AnalyticsBackend;
using kits::analytics::BackendConfig;
using kits::analytics::DependencyStatus;
namespace fs = std::filesystem;

// Each test gets its own folder and log capture, but the back end is one shared instance reached
// through static calls, so the fixture has to stop it between tests. Tests go through Start and
// then Until, which stands in for the game's frame loop by pumping.
class Backend : public ::testing::Test {
  protected:
    // Process id plus test name, so tests running side by side in separate processes don't open
    // the same store.
    fs::path folder_ = fs::temp_directory_path() /
                       ("longshot-analytics-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::LogCapture log_;
    Backend() {
        // A folder left by a run that died would hand its queued events to this test and upset the
        // counts.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~Backend() override {
        // Stopping comes before the removal because it still writes the queue into the folder.
        // Locals of the test body are gone by now, so a server declared there has already shut
        // down when the back end stops.
        AnalyticsBackend::Stop();
        fs::remove_all(folder_);
    }
    // Returns only once the dependency check has answered, so a test can log straight away. The
    // folder is the same for each call within a test, which is how a second Start finds what the
    // first one stored.
    AnalyticsBackend& Start(const std::string& endpoint, size_t batch = 10) {
        BackendConfig c;
        c.folder = folder_;
        c.endpoint = endpoint;
        c.batchSize = batch;
        // Retry waits between 0.05 and 0.2 seconds let several failures and the recovery fit well
        // inside Until's ten seconds.
        c.firstRetrySeconds = 0.05;
        c.maxRetrySeconds = 0.2;
        c.idleFlushSeconds = 0.02;
        c.requestTimeoutMs = 2000;
        AnalyticsBackend& b = AnalyticsBackend::Start(c);
        // Begins as a failing value, so a callback that never comes fails the check below instead
        // of passing by default.
        DependencyStatus status = DependencyStatus::UnavailableStore;
        bool answered = false;
        // The callback writes to locals by reference, so Start must keep pumping until it has run;
        // returning earlier would leave it with dangling references.
        b.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            status = s;
            answered = true;
        });
        Until([&] { return answered; });
        EXPECT_EQ(status, DependencyStatus::Available);
        return b;
    }
    // Pumps like frames do until `done` holds (bounded: a broken uploader fails, not hangs).
    template <typename Fn>
    bool Until(Fn done, int maxMs = 10000) {
        // The default allows 10000 / 5 = 2000 rounds. Each sleeps at least 5 ms and pumping adds
        // to that, so the limit is a lower bound on real time, not an exact deadline.
        for (int ms = 0; ms < maxMs; ms += 5) {
            if (auto* b = AnalyticsBackend::Get()) b->Pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Flattens the posted batches into one list in arrival order, so a lost, repeated or swapped
    // event shows up as a difference from Expected. A body that isn't JSON throws, which fails the
    // test.
    static std::vector<std::string> Names(const std::vector<std::string>& bodies) {
        std::vector<std::string> names;
        for (const auto& body : bodies) {
            const auto batch = nlohmann::json::parse(body);
            for (const auto& e : batch["events"]) names.push_back(e["name"]);
        }
        return names;
    }
    static std::vector<std::string> Expected(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back("GamePlay_Pause_" + std::to_string(i));
        return v;
    }
};

TEST_F(Backend, BatchesArriveInOrderWithNothingLost) {
    analyticstest::LoopbackServer server;
    AnalyticsBackend& b = Start(server.url(), 10);
    // Events are queued without this, but they are sent only once collection is on.
    b.SetAnalyticsCollectionEnabled(true);
    for (int i = 0; i < 95; ++i) b.LogEvent("GamePlay_Pause_" + std::to_string(i));
    b.Flush();
    // Sending happens apart from the logging calls, so the test waits for the count; comparing
    // bodies before it reaches 95 would be a race.
    ASSERT_TRUE(Until([&] { return b.stats().sent == 95; }));
    EXPECT_EQ(Names(server.bodies()), Expected(95));
    // Nine full batches carry 90 events and the last five need a tenth. More requests are allowed,
    // since a batch may leave before it is full.
    EXPECT_GE(server.bodies().size(), 10u) << "in batches of at most 10";
    const auto first = nlohmann::json::parse(server.bodies().front());
    EXPECT_EQ(first["install"].get<std::string>().size(), 32u)
        << "a random install id, nothing personal";
    EXPECT_EQ(b.stats().queued, 0u);
}

TEST_F(Backend, EverythingArrivesAfterTheServerComesBack) {
    analyticstest::LoopbackServer server;
    // Down before the back end starts, so not even the first attempt can get through.
    server.SetDown(true);
    AnalyticsBackend& b = Start(server.url(), 7);
    b.SetAnalyticsCollectionEnabled(true);
    for (int i = 0; i < 30; ++i) b.LogEvent("GamePlay_Pause_" + std::to_string(i));
    b.Flush();
    ASSERT_TRUE(Until([&] { return b.stats().failures >= 3; })) << "it keeps retrying";
    EXPECT_EQ(b.stats().sent, 0);
    size_t failureLines = 0;
    // Each comparison adds 0 or 1, which counts the matching lines. One is enough: the test
    // doesn't fix how often repeated failures are logged.
    for (const auto& l : log_.lines())
        failureLines += l.find("analytics: the endpoint answered 503") != std::string::npos;
    EXPECT_GE(failureLines, 1u);
    server.SetDown(false);
    ASSERT_TRUE(Until([&] { return b.stats().sent == 30; }));
    // The server doesn't record a body it answers with 503, so each event must appear exactly once
    // here, however often its batch was tried.
    EXPECT_EQ(Names(server.bodies()), Expected(30));
}

TEST_F(Backend, LoggingNeverWaitsForAStuckEndpoint) {
    analyticstest::LoopbackServer server;
    // Held before the start, so the first request is certain to be caught.
    server.Hold();
    AnalyticsBackend& b = Start(server.url(), 5);
    b.SetAnalyticsCollectionEnabled(true);
    // A single flushed event gets one request under way; the other 1999 are logged while it hangs.
    b.LogEvent("GamePlay_Pause_0");
    b.Flush();
    ASSERT_TRUE(Until([&] { return server.waitingOnHold(); }))
        << "the uploader is inside a request";
    // The frame's thread goes on reporting while the request hangs.
    for (int i = 1; i < 2000; ++i) b.LogEvent("GamePlay_Pause_" + std::to_string(i));
    // Still zero after the loop: the calls returned without any delivery having completed. If the
    // uploader gave up on the held request and posted it again, the server would record both
    // copies and the comparison below would fail.
    EXPECT_EQ(b.stats().sent, 0);
    server.Release();
    // At five events a batch this takes at least 400 requests, hence twice the usual limit.
    ASSERT_TRUE(Until([&] { return b.stats().sent == 2000; }, 20000));
    EXPECT_EQ(Names(server.bodies()), Expected(2000));
}

TEST_F(Backend, WithoutAnEndpointNothingLeavesAndTheQueueOutlivesARestart) {
    {
        AnalyticsBackend& b = Start("", 10);
        b.SetAnalyticsCollectionEnabled(true);
        for (int i = 0; i < 12; ++i) b.LogEvent("GamePlay_Pause_" + std::to_string(i));
        AnalyticsBackend::Stop();  // written to disk on the way out
    }
    analyticstest::LoopbackServer server;
    // Same folder as the first run, so the twelve events must come back from disk. Collection has
    // to be switched on again in this run before they may leave.
    AnalyticsBackend& b = Start(server.url(), 10);
    EXPECT_TRUE(Until([&] { return b.stats().queued == 12; }));
    EXPECT_TRUE(server.bodies().empty()) << "collection off: nothing sent";
    b.SetAnalyticsCollectionEnabled(true);
    b.Flush();
    ASSERT_TRUE(Until([&] { return b.stats().sent == 12; }));
    EXPECT_EQ(Names(server.bodies()), Expected(12));
}

TEST_F(Backend, ACorruptQueueIsKeptAsideAndTheGameGoesOn) {
    {
        // The inner scope closes the stream, so the junk is on disk before the back end opens the
        // file.
        std::ofstream junk(folder_ / "analytics.db", std::ios::binary);
        junk << std::string(4096, '\x5a');
    }
    // Start also expects the status to be Available, so a corrupt store must not count as an
    // unavailable one.
    AnalyticsBackend& b = Start("", 10);
    b.LogEvent("Current_Level_0");
    EXPECT_TRUE(Until([&] { return b.stats().queued == 1; }));
    bool kept = false;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // whatever follows the dash is left open.
    for (const auto& e : fs::directory_iterator(folder_))
        kept |= e.path().filename().string().rfind("analytics.db.unreadable-", 0) == 0;
    EXPECT_TRUE(kept);
    size_t lines = 0;
    for (const auto& l : log_.lines())
        lines += l.find("was unreadable; kept aside") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

// Eight events go into a queue of five: e0, e1 and e2 are dropped, which gives a count of 5, 3
// dropped and e3 as the oldest.
TEST(EventQueue, ABoundedQueueDropsTheOldestAndCountsThem) {
    const fs::path file =
        fs::temp_directory_path() / ("longshot-queue-" + std::to_string(::getpid()) + ".db");
    // Rows from an earlier file would be counted along with the new ones.
    fs::remove(file);
    {
        kits::analytics::EventQueue q(5);
        std::string note;
        ASSERT_TRUE(q.Open(file, note));
        std::vector<kits::analytics::QueuedEvent> events;
        for (int i = 0; i < 8; ++i) events.push_back({0, "e" + std::to_string(i), i});
        q.Push(events);
        EXPECT_EQ(q.Count(), 5u);
        EXPECT_EQ(q.dropped(), 3);
        EXPECT_EQ(q.Oldest(1).front().name, "e3");
    }
    // SQLite may leave its write-ahead log and shared-memory files beside the database. The queue
    // is closed by the scope above before they go, and removing a file that isn't there is no
    // error.
    for (const char* extra : {"", "-wal", "-shm"}) fs::remove(file.string() + extra);
}

}  // namespace
