/*
 * Takes events by name from the game and moves them through an inbox in memory, a store on disk
 * and JSON posts to an endpoint, the last two on one worker thread. The mutex guards what the
 * threads share, while the queue is used by the worker alone once it runs. Each pass of Run takes
 * over requests and new events, opens the store if asked, saves the events and sends what is due.
 * Log lines and callbacks travel back through Pump.
 */
#include "kits/analytics/AnalyticsBackend.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/EventRecord.hpp"
#include "engine/core/Log.hpp"
#include "kits/analytics/EventQueue.hpp"
#include "kits/analytics/HttpPoster.hpp"

namespace kits::analytics {

namespace {
std::unique_ptr<AnalyticsBackend> g_backend;

// Wall-clock time, since it is posted with the event and read outside this run; Run times its
// retries with the steady clock instead.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableStore:
            return "UnavailableStore";
    }
    return "?";
}

AnalyticsBackend& AnalyticsBackend::Start(BackendConfig config) {
    // A call while one is already running ignores its config.
    if (!g_backend) g_backend.reset(new AnalyticsBackend(std::move(config)));
    return *g_backend;
}

AnalyticsBackend* AnalyticsBackend::Get() {
    return g_backend.get();
}

void AnalyticsBackend::Stop() {
    if (!g_backend) return;
    // Delivers what is finished so far. Callbacks the worker completes after this are not run,
    // while its last log lines are written by the destructor.
    g_backend->Pump();
    g_backend.reset();
}

AnalyticsBackend::AnalyticsBackend(BackendConfig config)
    : config_(std::move(config)), queue_(std::make_unique<EventQueue>(config_.capacity)) {
    // Started in the body, when the other members exist, because Run uses them at once.
    worker_ = std::thread([this] { Run(); });
}

AnalyticsBackend::~AnalyticsBackend() {
    {
        // Without the lock the worker could test the flag just before it is set, miss the notify
        // and sleep on.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Lines the worker wrote while stopping.
    for (auto& line : lines_) engine::Log("{}", line);
}

void AnalyticsBackend::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    {
        std::lock_guard lock(mutex_);
        // Replaces a callback the worker has not yet taken. Run acts on the callback itself, so an
        // empty one opens nothing.
        check_ = std::move(done);
        checkRequested_ = true;
    }
    wake_.notify_all();
}

void AnalyticsBackend::SetAnalyticsCollectionEnabled(bool on) {
    {
        std::lock_guard lock(mutex_);
        // Holds back sending alone; events logged meanwhile are still stored.
        collecting_ = on;
        stats_.collecting = on;
    }
    wake_.notify_all();
}

void AnalyticsBackend::LogEvent(const std::string& name) {
    if (failEveryCall_) throw std::runtime_error("analytics back end refused the event " + name);
    engine::EventRecord::Report(name);  // what scripts and tests ask about
    std::lock_guard lock(mutex_);
    inbox_.push_back(QueuedEvent{0, name, NowMs()});
    // Before the store is open the waiting list is bounded the same way.
    if (inbox_.size() > config_.capacity) {
        inbox_.erase(inbox_.begin());
        ++stats_.dropped;
    }
    // The worker takes them on its next look; a batch's worth wakes it early.
    if (inbox_.size() >= config_.batchSize) wake_.notify_all();
}

void AnalyticsBackend::Flush() {
    {
        std::lock_guard lock(mutex_);
        flush_ = true;
    }
    wake_.notify_all();
}

void AnalyticsBackend::Pump() {
    std::vector<std::string> lines;
    std::vector<std::function<void()>> done;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but run after it: a callback may call LogEvent, which locks the
        // same mutex and would deadlock.
        lines.swap(lines_);
        done.swap(done_);
    }
    for (auto& line : lines) engine::Log("{}", line);
    for (auto& fn : done) fn();
}

BackendStats AnalyticsBackend::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

std::string AnalyticsBackend::installId() const {
    std::lock_guard lock(mutex_);
    return installId_;
}

void AnalyticsBackend::Say(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back("analytics: " + std::move(line));
}

std::string AnalyticsBackend::BatchJson(const std::vector<QueuedEvent>& batch) const {
    nlohmann::json events = nlohmann::json::array();
    for (const QueuedEvent& e : batch)
        events.push_back({{"seq", e.id}, {"name", e.name}, {"at", e.atMs}});
    const nlohmann::json body{{"install", installId_}, {"events", std::move(events)}};
    // Invalid UTF-8 in a name becomes a replacement character; the default handler would throw,
    // and nothing on the worker catches that.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One batch, oldest first; true when it was accepted (and so removed from the store).
bool AnalyticsBackend::SendOneBatch() {
    const auto batch = queue_->Oldest(config_.batchSize);
    if (batch.empty()) return false;
    const PostResult result =
        PostJson(config_.endpoint, BatchJson(batch), config_.requestTimeoutMs);
    if (!result.ok()) {
        std::lock_guard lock(mutex_);
        ++stats_.failures;
        lines_.push_back(result.status
                             ? "analytics: the endpoint answered " + std::to_string(result.status)
                             : "analytics: the endpoint is unreachable: " + result.error);
        return false;
    }
    // Removed only after acceptance, so a crash in between posts the batch again rather than
    // losing it. This relies on Oldest giving ascending ids.
    queue_->RemoveThrough(batch.back().id);
    std::lock_guard lock(mutex_);
    stats_.sent += static_cast<int64_t>(batch.size());
    return true;
}

void AnalyticsBackend::Run() {
    using clock = std::chrono::steady_clock;
    auto nextTry = clock::now();
    int failuresInARow = 0;
    for (;;) {
        std::vector<QueuedEvent> arrived;
        std::function<void(DependencyStatus)> check;
        bool stopping = false, collecting = false, flush = false;
        {
            std::unique_lock lock(mutex_);
            // Running out of time also ends the wait, and the pass goes on as usual; small batches
            // and due retries get their turn this way.
            wake_.wait_for(lock, std::chrono::duration<double>(config_.idleFlushSeconds), [&] {
                return stop_ || checkRequested_ || flush_ || inbox_.size() >= config_.batchSize;
            });
            // Until the store is open, events stay in inbox_, where LogEvent limits their number.
            if (queue_->isOpen()) arrived.swap(inbox_);
            if (checkRequested_) {
                check = std::move(check_);
                checkRequested_ = false;
            }
            stopping = stop_;
            collecting = collecting_;
            flush = flush_;
            flush_ = false;
        }
        if (check || (stopping && !queue_->isOpen() && !inbox_.empty())) {
            std::string note;
            const bool ok = queue_->isOpen() || queue_->Open(config_.folder / "analytics.db", note);
            if (!note.empty()) Say(note);
            if (ok) {
                const std::string id = queue_->InstallId();
                std::lock_guard lock(mutex_);
                installId_ = id;
                stats_.dropped += queue_->dropped();
                arrived.insert(arrived.begin(), inbox_.begin(), inbox_.end());
                inbox_.clear();
            }
            if (check) {
                const DependencyStatus status =
                    ok ? DependencyStatus::Available : DependencyStatus::UnavailableStore;
                std::lock_guard lock(mutex_);
                done_.push_back([check, status] { check(status); });
            }
        }
        if (queue_->isOpen() && !arrived.empty()) {
            // The queue keeps a running total, so the difference is what this push displaced.
            const int64_t before = queue_->dropped();
            queue_->Push(arrived);
            std::lock_guard lock(mutex_);
            stats_.dropped += queue_->dropped() - before;
        }
        const bool canSend = queue_->isOpen() && collecting && !config_.endpoint.empty();
        // A flush or the stop overrides the retry wait. A flush that comes while sending is not
        // possible is used up without effect.
        if (canSend && (flush || clock::now() >= nextTry || stopping)) {
            // Send while the endpoint takes them; on a failure wait longer each time.
            int batches = 0;
            while (queue_->Count() > 0) {
                if (!SendOneBatch()) {
                    ++failuresInARow;
                    // Doubles with each failure in a row: the defaults give 1, 2, 4, 8, 16 and 32
                    // seconds, then 60 instead of 64.
                    const double wait =
                        std::min(config_.maxRetrySeconds,
                                 config_.firstRetrySeconds * std::pow(2.0, failuresInARow - 1));
                    nextTry = clock::now() + std::chrono::duration_cast<clock::duration>(
                                                 std::chrono::duration<double>(wait));
                    break;
                }
                failuresInARow = 0;
                nextTry = clock::now();
                if (stopping && ++batches >= 4) break;  // a short last chance, no more
            }
        }
        {
            std::lock_guard lock(mutex_);
            stats_.queued = queue_->Count() + inbox_.size();
        }
        // Tested at the end, so the stopping pass still stores and sends what it took.
        if (stopping) break;
    }
    queue_->Close();
}

}  // namespace kits::analytics
