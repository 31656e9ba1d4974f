#include "engine/prefs/PrefsDatabase.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace engine {
namespace {

// Both tables in one transaction, so a file never holds the second without the first. The
// kept-aside columns have no declared type: SQLite keeps each value exactly as it was stored.
constexpr const char* kCreateTables =
    "BEGIN; CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT); "
    "CREATE TABLE IF NOT EXISTS prefs_kept_aside (key TEXT NOT NULL, kind INTEGER, int_value, "
    "text_value, reason TEXT NOT NULL, kept_at TEXT NOT NULL); COMMIT";
constexpr const char* kKeptAsideTable = "prefs_kept_aside";

constexpr const char* kKeepAside =
    "INSERT INTO prefs_kept_aside (key, kind, int_value, text_value, reason, kept_at) "
    "SELECT key, kind, int_value, text_value, ?2, strftime('%Y-%m-%dT%H:%M:%SZ', 'now') "
    "FROM prefs AS p WHERE key = ?1 AND NOT EXISTS (SELECT 1 FROM prefs_kept_aside AS a "
    "WHERE a.key = p.key AND a.kind IS p.kind AND a.int_value IS p.int_value "
    "AND a.text_value IS p.text_value)";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "text_value = excluded.text_value";

// The four columns, in order; only "key" is the primary key.
constexpr const char* kColumns[] = {"key", "kind", "int_value", "text_value"};

using Failure = PrefsDatabase::Failure;

// Bad bytes mean the file is not ours to use; anything else (locks, permissions, I/O) is the
// file system's problem and the file may be perfectly good.
Failure Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Unreadable
                                                                 : Failure::Unusable;
}

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    // SQLITE_ROW while there are rows; keeps the last code for rc().
    bool Row() {
        rc_ = sqlite3_step(stmt_);
        return rc_ == SQLITE_ROW;
    }
    bool Done() const { return rc_ == SQLITE_DONE; }
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        const int n = sqlite3_column_bytes(stmt_, column);
        return p ? std::string(p, static_cast<size_t>(n)) : std::string();
    }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    int Type(int column) const { return sqlite3_column_type(stmt_, column); }
    sqlite3_int64 Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Error() const { return sqlite3_errmsg(db_); }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

PrefsDatabase::Opened Fail(PrefsDatabase::Opened& out, Failure failure, std::string reason) {
    out.failure = failure;
    out.reason = std::move(reason);
    out.db.reset();
    out.rows.clear();
    out.clamped.clear();
    out.wrongType.clear();
    return std::move(out);
}

// A new file's directory entry is only durable once the folder itself is synced.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Runs SQLite's own integrity check over every page.
std::pair<Failure, std::string> CheckIntegrity(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return {Classify(check.rc()), check.Error()};
    std::string problem;
    while (check.Row())
        if (problem.empty() && check.Text(0) != "ok") problem = check.Text(0);
    if (!check.Done()) return {Classify(check.rc()), check.Error()};
    if (!problem.empty()) return {Failure::Unreadable, "integrity check failed: " + problem};
    return {Failure::None, {}};
}

// Looks for our table. Sets hasTable; fails when the file holds something else.
std::pair<Failure, std::string> CheckSchema(sqlite3* db, bool& hasTable) {
    hasTable = false;
    bool prefsIsTable = false;
    int otherObjects = 0;
    {
        Statement schema(db, "SELECT type, name, tbl_name FROM sqlite_master");
        if (!schema.ok()) return {Classify(schema.rc()), schema.Error()};
        while (schema.Row()) {
            if (schema.Text(1) == "prefs") {
                hasTable = true;
                prefsIsTable = schema.Text(0) == "table";
            } else if (schema.Text(2) != "prefs" && schema.Text(2) != kKeptAsideTable) {
                ++otherObjects;
            }
        }
        if (!schema.Done()) return {Classify(schema.rc()), schema.Error()};
    }
    if (!hasTable) {
        if (otherObjects > 0)
            return {Failure::Unreadable, "it is a database without a preference table"};
        return {Failure::None, {}};  // an empty database: ours, killed before its first table
    }
    if (!prefsIsTable) return {Failure::Unreadable, "\"prefs\" is not a table"};

    Statement info(db, "PRAGMA table_info(prefs)");
    if (!info.ok()) return {Classify(info.rc()), info.Error()};
    size_t column = 0;
    bool shapeOk = true;
    while (info.Row()) {
        // Columns: cid, name, type, notnull, dflt_value, pk.
        const bool wantKey = column == 0;
        if (column >= std::size(kColumns) ||
            sqlite3_stricmp(info.Text(1).c_str(), kColumns[column]) != 0 ||
            (info.Int(5) != 0) != wantKey)
            shapeOk = false;
        ++column;
    }
    if (!info.Done()) return {Classify(info.rc()), info.Error()};
    if (!shapeOk || column != std::size(kColumns))
        return {Failure::Unreadable, "the preference table has the wrong shape"};
    return {Failure::None, {}};
}

// Reads every row, checking that each value has the storage type of its kind: an int row must
// hold an INTEGER (clamped to 32 bits when wider), a string row TEXT. Rows that do not are
// named in wrongType and not loaded.
std::pair<Failure, std::string> LoadRows(sqlite3* db, PrefsDatabase::Opened& out) {
    Statement select(db, "SELECT key, kind, int_value, text_value FROM prefs");
    if (!select.ok()) return {Classify(select.rc()), select.Error()};
    while (select.Row()) {
        const sqlite3_int64 kind = select.Int(1);
        if (select.IsNull(0) || select.Type(1) != SQLITE_INTEGER ||
            (kind != static_cast<int>(PrefKind::Int) &&
             kind != static_cast<int>(PrefKind::String))) {
            ++out.skippedRows;
            continue;
        }
        PrefRow row;
        row.key = select.Text(0);
        row.kind = static_cast<PrefKind>(kind);
        if (row.kind == PrefKind::Int) {
            if (select.Type(2) != SQLITE_INTEGER) {
                out.wrongType.push_back(std::move(row.key));
                continue;
            }
            const sqlite3_int64 stored = select.Int(2);
            const sqlite3_int64 clamped = std::clamp<sqlite3_int64>(stored, INT32_MIN, INT32_MAX);
            if (clamped != stored) out.clamped.push_back({row.key, stored});
            row.number = static_cast<std::int32_t>(clamped);
        } else {
            if (select.Type(3) != SQLITE_TEXT) {
                out.wrongType.push_back(std::move(row.key));
                continue;
            }
            row.text = select.Text(3);
        }
        out.rows.push_back(std::move(row));
    }
    if (!select.Done()) return {Classify(select.rc()), select.Error()};
    return {Failure::None, {}};
}

// Checks a file opened for reading and loads it into out.
std::pair<Failure, std::string> CheckAndLoad(sqlite3* db, PrefsDatabase::Opened& out) {
    bool hasTable = false;
    if (auto problem = CheckIntegrity(db); problem.first != Failure::None) return problem;
    if (auto problem = CheckSchema(db, hasTable); problem.first != Failure::None) return problem;
    if (hasTable) return LoadRows(db, out);
    return {Failure::None, {}};
}

// Values that were not of their kind leave the table for the kept-aside one, all in one
// transaction, so they are reported once and their keys read as defaults from now on.
bool MoveWrongTypesAside(sqlite3* db, const std::vector<std::string>& keys, PrefsDatabase& prefs) {
    if (keys.empty()) return true;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const std::string& key : keys) {
        ok = prefs.KeepAside(key, "stored value is not of the key's kind");
        if (!ok) break;
        sqlite3_stmt* remove = nullptr;
        ok = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) ==
                 SQLITE_OK &&
             sqlite3_bind_text64(remove, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) ==
                 SQLITE_OK &&
             sqlite3_step(remove) == SQLITE_DONE;
        sqlite3_finalize(remove);
        if (!ok) break;
    }
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

// "file:" URI of a path, for opening with URI parameters.
std::string FileUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// SQLite takes a file shorter than its header for an empty database and would write over it,
// so the header is checked here first.
std::string HeaderProblem(const std::filesystem::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
    char header[100] = {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return {};  // SQLite will report whatever stops it opening the file
    const size_t got = std::fread(header, 1, sizeof header, in);
    std::fclose(in);
    if (got < sizeof kMagic || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return "it is not a database";
    if (got < sizeof header) return "it is cut off inside the database header";
    return {};
}

}  // namespace

PrefsDatabase::Opened PrefsDatabase::Open(const std::filesystem::path& file) {
    Opened out = OpenWritable(file);
    // A player's progress that cannot be written is still theirs to see.
    if (out.failure == Failure::Unusable && !out.created) return OpenReadOnly(file, std::move(out));
    return out;
}

PrefsDatabase::Opened PrefsDatabase::OpenReadOnly(const std::filesystem::path& file,
                                                  Opened failed) {
    std::error_code ec;
    const auto walSize = std::filesystem::file_size(file.string() + "-wal", ec);
    const bool walHoldsData = !ec && walSize > 0;
    // With no log to miss, as a file that nothing else changes: that creates no companion
    // files, which would take the database's read-only mode and outlive a fix of it. Else as
    // a plain reader, which needs the log's index file or a folder to create it in.
    for (const bool immutable : {true, false}) {
        if (immutable && walHoldsData) continue;
        Opened out;
        sqlite3* raw = nullptr;
        const std::string name = immutable ? FileUri(file) + "?immutable=1" : file.string();
        const int flags =
            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
        if (rc != SQLITE_OK) continue;
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, 250);
        auto [failure, reason] = CheckAndLoad(raw, out);
        if (failure == Failure::Unreadable) return Fail(out, failure, reason);
        if (failure != Failure::None) continue;
        db->readOnly_ = true;
        out.readOnly = true;
        out.reason = failed.reason;  // why it cannot be written, for the log
        out.db = std::move(db);
        return out;
    }
    return failed;
}

PrefsDatabase::Opened PrefsDatabase::OpenWritable(const std::filesystem::path& file) {
    Opened out;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    out.created = ec || size == 0;
    if (!out.created) {
        if (std::string problem = HeaderProblem(file); !problem.empty())
            return Fail(out, Failure::Unreadable, problem);
    } else if (std::filesystem::file_size(file.string() + "-wal", ec) > 0 && !ec) {
        // SQLite deletes the WAL of an empty database, and this one may hold the progress.
        return Fail(out, Failure::Unreadable, "it is empty but has a write-ahead log");
    }

    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owns the handle from here on, even when opening failed (sqlite3_close accepts that).
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
    if (rc != SQLITE_OK)
        return Fail(out, Classify(rc), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 250);
    // A file that fails the checks below must keep its bytes: closing would otherwise copy a
    // leftover WAL into it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(raw, "main") == 1)
        return Fail(out, Failure::Unusable, "the file is read-only");

    if (!out.created) {
        if (auto [failure, reason] = CheckAndLoad(raw, out); failure != Failure::None)
            return Fail(out, failure, reason);
    }

    // Only now is anything written.
    {
        Statement wal(raw, "PRAGMA journal_mode=WAL");
        if (!wal.ok()) return Fail(out, Classify(wal.rc()), wal.Error());
        if (!wal.Row()) return Fail(out, Classify(wal.rc()), wal.Error());
        if (sqlite3_stricmp(wal.Text(0).c_str(), "wal") != 0)
            return Fail(out, Failure::Unusable,
                        "cannot switch to write-ahead logging (stays " + wal.Text(0) + ")");
    }
    for (const char* sql : {"PRAGMA synchronous=NORMAL", kCreateTables}) {
        const int step = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
        if (step != SQLITE_OK) {
            const std::string error = sqlite3_errmsg(raw);
            if (!sqlite3_get_autocommit(raw))
                sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return Fail(out, Classify(step), error);
        }
    }
    if (!db->Prepare()) return Fail(out, Failure::Unusable, sqlite3_errmsg(raw));
    if (!MoveWrongTypesAside(raw, out.wrongType, *db))
        return Fail(out, Failure::Unusable, sqlite3_errmsg(raw));
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (out.created) SyncFolder(file.parent_path());
    out.db = std::move(db);
    return out;
}

PrefsDatabase::~PrefsDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    sqlite3_finalize(keepAside_);
    sqlite3_close(db_);
}

bool PrefsDatabase::Refuse() {
    lastError_ = "the file is read-only";
    return false;
}

bool PrefsDatabase::Prepare() {
    return sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kKeepAside, -1, SQLITE_PREPARE_PERSISTENT, &keepAside_,
                              nullptr) == SQLITE_OK;
}

bool PrefsDatabase::Write(std::string_view key, PrefKind kind, std::int32_t number,
                          std::string_view text) {
    if (readOnly_) return Refuse();
    // A null pointer would bind SQL NULL, so an empty view still points at something.
    auto bindText = [this](int index, std::string_view s) {
        return sqlite3_bind_text64(upsert_, index, s.data() ? s.data() : "", s.size(),
                                   SQLITE_STATIC, SQLITE_UTF8);
    };
    int rc = bindText(1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    if (rc == SQLITE_OK)
        rc = kind == PrefKind::Int ? sqlite3_bind_int(upsert_, 3, number)
                                   : sqlite3_bind_null(upsert_, 3);
    if (rc == SQLITE_OK)
        rc = kind == PrefKind::String ? bindText(4, text) : sqlite3_bind_null(upsert_, 4);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    // The bound key and text belong to the caller; drop them before returning.
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::WriteInt(std::string_view key, std::int32_t value) {
    return Write(key, PrefKind::Int, value, {});
}

bool PrefsDatabase::WriteString(std::string_view key, std::string_view value) {
    return Write(key, PrefKind::String, 0, value);
}

bool PrefsDatabase::WriteAll(std::span<const PrefWrite> writes, bool replaceAll) {
    if (readOnly_) return Refuse();
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = !replaceAll || DeleteAll();
    for (size_t i = 0; ok && i < writes.size(); ++i)
        ok = Write(writes[i].key, writes[i].kind, writes[i].number, writes[i].text);
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        lastError_ = sqlite3_errmsg(db_);
        ok = false;
    }
    // A failed COMMIT (busy, disk full) may leave the transaction open: none of it may stay.
    if (!ok && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

bool PrefsDatabase::KeepAside(std::string_view key, std::string_view reason) {
    if (readOnly_) return Refuse();
    int rc = sqlite3_bind_text64(keepAside_, 1, key.data() ? key.data() : "", key.size(),
                                 SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(keepAside_, 2, reason.data() ? reason.data() : "", reason.size(),
                                 SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(keepAside_);
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(keepAside_);
    sqlite3_clear_bindings(keepAside_);
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::DeleteAll() {
    if (readOnly_) return Refuse();
    const int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(deleteAll_);
    return rc == SQLITE_DONE;
}

bool PrefsDatabase::Checkpoint() {
    if (readOnly_) return Refuse();
    // With synchronous=NORMAL a checkpoint fsyncs the WAL before copying it and the database
    // file after, so everything written so far is on disk when this returns.
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) lastError_ = sqlite3_errmsg(db_);
    return rc == SQLITE_OK;
}

}  // namespace engine
