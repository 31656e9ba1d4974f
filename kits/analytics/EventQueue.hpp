#pragma once
// The analytics events waiting to be sent, kept in an SQLite file of their own so that none is
// lost when the game is closed or killed before they leave. Oldest first; bounded: past
// `capacity` the oldest are dropped and counted. Not thread-safe: the uploader's worker owns it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace kits::analytics {

struct QueuedEvent {
    int64_t id = 0;  // increasing: the order they were logged
    std::string name;
    int64_t atMs = 0;  // wall time of the report, milliseconds since 1970
};

class EventQueue {
  public:
    explicit EventQueue(size_t capacity = 10000) : capacity_(capacity) {}
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Opens the file, or, when it is not a readable event store, keeps it aside under a new
    // name and starts a fresh one. False only when no store can be made at all; `note` says
    // what happened (empty when the file simply opened).
    bool Open(const std::filesystem::path& file, std::string& note);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    void Push(const std::vector<QueuedEvent>& events);  // ids are given by the store
    std::vector<QueuedEvent> Oldest(size_t n) const;
    void RemoveThrough(int64_t id);  // every event up to and including id
    size_t Count() const;
    int64_t dropped() const;  // dropped for room since the store was made

    // A random install identifier, made on first use and kept in the store (no personal data).
    std::string InstallId();

  private:
    bool Exec(const char* sql) const;
    int64_t Meta(const char* key, int64_t fallback) const;
    void SetMeta(const char* key, int64_t value) const;

    sqlite3* db_ = nullptr;
    size_t capacity_;
};

}  // namespace kits::analytics
