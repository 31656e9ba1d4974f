/*
 * Stores events as rows in an SQLite database and hands them back in id order. Until Open succeeds
 * db_ is null, and the public calls then do nothing or return empty or zero results. Reading with
 * Oldest deletes nothing: a batch stays stored until RemoveThrough is given its last id, or until
 * Push evicts it to keep within the capacity. The running total of evicted events lives in the
 * meta table, beside the install identifier.
 */
#include "kits/analytics/EventQueue.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <random>
#include <system_error>

#include <fmt/format.h>

namespace kits::analytics {

namespace {
// Ties a prepared statement to a scope. If preparing fails, s stays null, and finalizing null is a
// harmless no-op. Each instance must go out of scope before Close, because sqlite3_close refuses
// to close a connection that still has unfinalized statements.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// UTC time as a file name suffix: eight digits, T, six digits, Z. That is 16 characters without
// colons, well inside the buffer.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}
}  // namespace

EventQueue::~EventQueue() {
    Close();
}

// Clearing db_ makes a second call harmless, and it is also what the other methods test to see
// whether the store is open.
void EventQueue::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool EventQueue::Exec(const char* sql) const {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool EventQueue::Open(const std::filesystem::path& file, std::string& note) {
    Close();
    note.clear();
    auto tryOpen = [&]() -> bool {
        // SQLite may allocate a handle even when opening fails, so the failure path has to close
        // it too.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            Close();
            return false;
        }
        // Wait up to two seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 2000);
        // SQLite opens files lazily, so a file that is not a database usually gets past the open
        // call and fails here, at the first statement that reads it.
        bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
                  Exec(
                      "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "name TEXT NOT NULL, at_ms INTEGER NOT NULL)") &&
                  Exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value)");
        if (ok) {
            // quick_check yields a single row reading "ok" for a sound file. The enclosing block
            // finalizes the statement before the Close below.
            Statement check(db_, "PRAGMA quick_check");
            ok =
                check && sqlite3_step(check.s) == SQLITE_ROW &&
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0))) == "ok";
        }
        if (!ok) Close();
        return ok;
    };
    if (tryOpen()) return true;
    // Not a store we can read: keep it aside (never silently overwritten) and begin again.
    std::error_code ec;
    const auto aside = file.string() + ".unreadable-" + Stamp();
    std::filesystem::rename(file, aside, ec);
    // SQLite finds these side files by the database's name, so leftovers would be taken as
    // belonging to the fresh store.
    for (const char* extra : {"-wal", "-shm"}) std::filesystem::remove(file.string() + extra, ec);
    note = fmt::format("the event store {} was unreadable; kept aside as {}, started afresh",
                       file.string(), aside);
    return tryOpen();
}

void EventQueue::Push(const std::vector<QueuedEvent>& events) {
    if (!db_ || events.empty()) return;
    // One transaction covers the inserts, the eviction and the dropped total, so they reach the
    // disk together and the batch avoids a commit per row.
    Exec("BEGIN");
    {
        Statement insert(db_, "INSERT INTO events (name, at_ms) VALUES (?, ?)");
        for (const QueuedEvent& e : events) {
            sqlite3_bind_text(insert.s, 1, e.name.c_str(), static_cast<int>(e.name.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert.s, 2, e.atMs);
            sqlite3_step(insert.s);
            // Reset readies the statement for another run. It keeps the old bindings, but both are
            // overwritten on each pass.
            sqlite3_reset(insert.s);
        }
    }
    // The count includes the rows just inserted. With a capacity of 10000, 9990 stored and 25
    // pushed, it is 10015, so the 15 lowest ids go and "dropped" grows by 15. A batch larger than
    // the capacity loses its own earliest events.
    const size_t count = Count();
    if (count > capacity_) {
        const auto over = static_cast<int64_t>(count - capacity_);
        Statement drop(
            db_, "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id LIMIT ?)");
        sqlite3_bind_int64(drop.s, 1, over);
        sqlite3_step(drop.s);
        SetMeta("dropped", Meta("dropped", 0) + over);
    }
    Exec("COMMIT");
}

std::vector<QueuedEvent> EventQueue::Oldest(size_t n) const {
    std::vector<QueuedEvent> out;
    if (!db_) return out;
    Statement q(db_, "SELECT id, name, at_ms FROM events ORDER BY id LIMIT ?");
    sqlite3_bind_int64(q.s, 1, static_cast<int64_t>(n));
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        QueuedEvent e;
        e.id = sqlite3_column_int64(q.s, 0);
        if (const auto* text = sqlite3_column_text(q.s, 1))
            e.name = reinterpret_cast<const char*>(text);
        e.atMs = sqlite3_column_int64(q.s, 2);
        out.push_back(std::move(e));
    }
    return out;
}

void EventQueue::RemoveThrough(int64_t id) {
    if (!db_) return;
    Statement del(db_, "DELETE FROM events WHERE id <= ?");
    sqlite3_bind_int64(del.s, 1, id);
    sqlite3_step(del.s);
}

size_t EventQueue::Count() const {
    if (!db_) return 0;
    Statement q(db_, "SELECT COUNT(*) FROM events");
    return sqlite3_step(q.s) == SQLITE_ROW ? static_cast<size_t>(sqlite3_column_int64(q.s, 0)) : 0;
}

// Does not test db_, so callers must. The fallback covers a key that has not been written yet.
int64_t EventQueue::Meta(const char* key, int64_t fallback) const {
    Statement q(db_, "SELECT value FROM meta WHERE key = ?");
    sqlite3_bind_text(q.s, 1, key, -1, SQLITE_STATIC);
    return sqlite3_step(q.s) == SQLITE_ROW ? sqlite3_column_int64(q.s, 0) : fallback;
}

void EventQueue::SetMeta(const char* key, int64_t value) const {
    Statement q(db_, "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)");
    // SQLITE_STATIC makes no copy, so key must stay valid until the statement is finalized.
    sqlite3_bind_text(q.s, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int64(q.s, 2, value);
    sqlite3_step(q.s);
}

int64_t EventQueue::dropped() const {
    return db_ ? Meta("dropped", 0) : 0;
}

std::string EventQueue::InstallId() {
    if (!db_) return {};
    {
        Statement q(db_, "SELECT value FROM meta WHERE key = 'install'");
        if (sqlite3_step(q.s) == SQLITE_ROW)
            if (const auto* text = sqlite3_column_text(q.s, 0))
                return reinterpret_cast<const char*>(text);
    }
    // Reached when no identifier is stored yet. Each of the 32 hex digits carries 4 random bits,
    // 128 in all.
    std::random_device device;
    std::uniform_int_distribution<unsigned> nibble(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[nibble(device)];
    Statement put(db_, "INSERT OR REPLACE INTO meta (key, value) VALUES ('install', ?)");
    sqlite3_bind_text(put.s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(put.s);
    return id;
}

}  // namespace kits::analytics
