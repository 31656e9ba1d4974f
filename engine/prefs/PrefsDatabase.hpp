#pragma once
// The preference file on disk: one SQLite table of key -> (kind, int, text) in WAL mode, and
// beside it a table of values kept aside because they were not of the kind their key holds.
// PlayerPrefs keeps every value in memory; this class loads the rows once and writes each
// change through as one autocommitted statement (or several in one transaction).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Stored in the "kind" column, so the numbers are part of the file format.
enum class PrefKind : int { Int = 0, String = 1 };

// One value to write: the views must outlive the call.
struct PrefWrite {
    std::string_view key;
    PrefKind kind = PrefKind::Int;
    std::int32_t number = 0;
    std::string_view text;
};

struct PrefRow {
    std::string key;
    PrefKind kind = PrefKind::Int;
    std::int32_t number = 0;
    std::string text;
};

// An int row whose number does not fit 32 bits (put there by hand or another tool).
struct ClampedRow {
    std::string key;
    std::int64_t stored = 0;  // what the file holds; the row reads as it clamped
};

class PrefsDatabase {
  public:
    enum class Failure {
        None,
        // The file's contents cannot be read as our preferences (garbage, truncated, another
        // database, a table of the wrong shape). Keep it aside and start again.
        Unreadable,
        // The file system would not let us use the file (cannot create it, read-only, locked).
        // The file itself may be fine, so it must be left alone.
        Unusable,
    };

    struct Opened {
        std::unique_ptr<PrefsDatabase> db;  // null unless failure == None
        Failure failure = Failure::None;
        std::string reason;         // why it failed, for the log
        std::vector<PrefRow> rows;  // everything stored, read before anything was written
        int skippedRows = 0;        // rows of a kind this build does not know
        bool created = false;       // the file did not exist (or was empty) before
        // The file could be read but not written (read-only file or folder, another
        // program's lock): db reads nothing more and refuses every write.
        bool readOnly = false;
        std::vector<ClampedRow> clamped;
        // Keys whose stored value was not of their kind: moved to the kept-aside table (left
        // where they were when the file is read-only) and not loaded.
        std::vector<std::string> wrongType;
    };

    // Opens or creates the file, checks it is ours, loads it, then switches it to WAL. Nothing
    // is written to a file that fails the checks. A good file that cannot be written is
    // opened read-only instead.
    static Opened Open(const std::filesystem::path& file);

    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Each returns false on failure; LastError() then says why.
    bool WriteInt(std::string_view key, std::int32_t value);
    bool WriteString(std::string_view key, std::string_view value);
    // Writes every value in one transaction: all of them are on disk afterwards, or none.
    // With replaceAll the rows not among them are deleted in the same transaction.
    bool WriteAll(std::span<const PrefWrite> writes, bool replaceAll = false);
    // Copies the key's row, exactly as stored, into the kept-aside table with the reason,
    // unless the same value is already kept there.
    bool KeepAside(std::string_view key, std::string_view reason);
    bool DeleteAll();
    // Copies the WAL into the database file and fsyncs both.
    bool Checkpoint();

    const std::string& LastError() const { return lastError_; }
    bool readOnly() const { return readOnly_; }

  private:
    explicit PrefsDatabase(sqlite3* db) : db_(db) {}
    static Opened OpenWritable(const std::filesystem::path& file);
    static Opened OpenReadOnly(const std::filesystem::path& file, Opened failed);
    bool Refuse();
    bool Write(std::string_view key, PrefKind kind, std::int32_t number, std::string_view text);
    bool Prepare();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* keepAside_ = nullptr;
    bool readOnly_ = false;
    std::string lastError_;
};

}  // namespace engine
