#pragma once
// The analytics back end: events by name, kept in a durable local queue (an SQLite file of its
// own beside the saved progress) and posted in batches as JSON to an endpoint by a worker
// thread, with retries and a growing wait while the endpoint is down. Logging an event never
// waits for the disk or the network. With no endpoint set nothing leaves the machine.
//
// The game starts it only once the player has agreed to data collection; before that, or after
// a refusal, none of this runs and no file is made.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kits::analytics {

class EventQueue;
struct QueuedEvent;

enum class DependencyStatus { Available, UnavailableStore };
const char* ToString(DependencyStatus status);

struct BackendConfig {
    std::filesystem::path folder;  // where analytics.db lives
    std::string endpoint;          // http(s) address; empty: keep everything local
    size_t batchSize = 50;
    size_t capacity = 10000;  // events kept at most; the oldest go first
    double firstRetrySeconds = 1.0;
    double maxRetrySeconds = 60.0;
    double idleFlushSeconds = 2.0;  // how often the worker looks even when nothing is new
    long requestTimeoutMs = 4000;
};

struct BackendStats {
    size_t queued = 0;     // on disk, not yet sent
    int64_t sent = 0;      // accepted by the endpoint this run
    int64_t dropped = 0;   // dropped for room, ever
    int64_t failures = 0;  // failed posts this run
    bool collecting = false;
};

class AnalyticsBackend {
  public:
    // Starts the back end (and its worker). Nothing is opened yet: the dependency check does it.
    static AnalyticsBackend& Start(BackendConfig config);
    // The running back end, or null.
    static AnalyticsBackend* Get();
    // Writes what is waiting to disk, gives the endpoint a last short chance and stops.
    static void Stop();

    // Opens or rebuilds the local event store on the worker; `done` runs on the main thread (in
    // Pump) with the outcome.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    void SetAnalyticsCollectionEnabled(bool on);
    // Hands an event over; returns at once. Throws std::runtime_error only when made to fail
    // (FailEveryCall, for tests of the game's error handling).
    void LogEvent(const std::string& name);
    // Main thread, once a frame: runs finished callbacks and writes the worker's log lines.
    void Pump();
    // Wakes the worker to send now.
    void Flush();

    BackendStats stats() const;
    std::string installId() const;
    void FailEveryCall(bool on) { failEveryCall_ = on; }

    ~AnalyticsBackend();

  private:
    explicit AnalyticsBackend(BackendConfig config);
    void Run();
    void Say(std::string line);  // a log line, written on the main thread
    bool SendOneBatch();
    std::string BatchJson(const std::vector<QueuedEvent>& batch) const;

    BackendConfig config_;
    std::unique_ptr<EventQueue> queue_;  // the worker's
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<QueuedEvent> inbox_;
    std::vector<std::string> lines_;
    std::vector<std::function<void()>> done_;
    std::function<void(DependencyStatus)> check_;
    bool checkRequested_ = false;
    bool stop_ = false;
    bool flush_ = false;
    bool collecting_ = false;
    bool failEveryCall_ = false;
    BackendStats stats_;
    std::string installId_;
    std::thread worker_;
};

}  // namespace kits::analytics
