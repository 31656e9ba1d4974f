#include "engine/prefs/PlayerPrefs.hpp"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsDatabase.hpp"
#include "engine/prefs/UnreadableFile.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Value {
    PrefKind kind = PrefKind::Int;
    std::int32_t number = 0;
    std::string text;
    // Read once as the other kind: already kept aside and logged.
    bool keptAside = false;
};

// Lets the map be searched with a string_view, so a read never builds a std::string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

struct Store {
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    std::unique_ptr<PrefsDatabase> db;
    fs::path path;
    // Keys changed in memory whose values the file has not taken yet.
    std::set<std::string, std::less<>> unwritten;
    // A DeleteAll the file has not taken yet: the next write replaces every row.
    bool unwrittenDeleteAll = false;
    // Open was asked for a file and none could be used: nothing reaches a disk.
    bool noFile = false;
    // One log line per run of failing writes, not one per write.
    bool writesFailing = false;
    Clock::time_point lastRetry{};
};

// Built on first use so that other modules' static initialisers may already use the store.
Store& TheStore() {
    static Store store;
    return store;
}

Value* Find(std::string_view key) {
    Store& store = TheStore();
    const auto it = store.values.find(key);
    return it == store.values.end() ? nullptr : &it->second;
}

Value& FindOrAdd(std::string_view key) {
    auto& values = TheStore().values;
    auto it = values.find(key);
    if (it == values.end()) it = values.emplace(std::string(key), Value{}).first;
    return it->second;
}

// LONGSHOT_PREFS_TRACE set: each write is logged before it goes to the file and again once the
// file has it, so a test that kills the game can tell what the game knew to be saved.
bool Tracing() {
    static const bool on = std::getenv("LONGSHOT_PREFS_TRACE") != nullptr;
    return on;
}

void Trace(const char* phase, std::span<const PrefWrite> writes, bool replaceAll = false) {
    if (!Tracing()) return;
    if (replaceAll) Log("preferences: {} every value cleared", phase);
    for (const PrefWrite& w : writes) {
        if (w.kind == PrefKind::Int)
            Log("preferences: {} int \"{}\" {}", phase, w.key, w.number);
        else
            Log("preferences: {} string \"{}\" of {} bytes", phase, w.key, w.text.size());
    }
}

bool HasUnwritten() {
    const Store& store = TheStore();
    return store.unwrittenDeleteAll || !store.unwritten.empty();
}

// The value is already in memory, so the game carries on even when the disk refuses (except
// for SetInts, which changes nothing then: `kept` false).
void Wrote(bool ok, std::string_view key, bool kept = true) {
    Store& store = TheStore();
    if (ok) {
        if (store.writesFailing) Log("preferences: writing to {} works again", store.path.string());
        store.writesFailing = false;
        return;
    }
    if (!store.writesFailing)
        LogError("preferences: could not write \"{}\" to {} ({}); {}", key, store.path.string(),
                 store.db->LastError(),
                 kept ? "it is kept in memory and written again later" : "nothing was changed");
    store.writesFailing = true;
}

// What the file must take to match memory: the waiting keys (every key after a DeleteAll).
std::vector<PrefWrite> UnwrittenValues() {
    Store& store = TheStore();
    std::vector<PrefWrite> writes;
    auto add = [&writes](std::string_view key, const Value& v) {
        writes.push_back({key, v.kind, v.number, v.text});
    };
    if (store.unwrittenDeleteAll) {
        for (const auto& [key, value] : store.values) add(key, value);
    } else {
        for (const std::string& key : store.unwritten)
            if (const Value* value = Find(key)) add(key, *value);
    }
    return writes;
}

// Writes everything waiting in one transaction.
bool WriteUnwritten(std::string_view key) {
    Store& store = TheStore();
    if (!store.db || !HasUnwritten()) return true;
    const std::vector<PrefWrite> writes = UnwrittenValues();
    Trace("write", writes, store.unwrittenDeleteAll);
    const bool ok = store.db->WriteAll(writes, store.unwrittenDeleteAll);
    if (ok) {
        Trace("saved", writes, store.unwrittenDeleteAll);
        store.unwritten.clear();
        store.unwrittenDeleteAll = false;
    }
    Wrote(ok, key);
    return ok;
}

// After a change in memory: written at once when nothing waits (one statement, the common
// case), otherwise together with everything that waits.
void Changed(std::string_view key, const Value& value) {
    Store& store = TheStore();
    if (!store.db) return;
    if (!HasUnwritten() && !store.db->readOnly()) {
        const PrefWrite write{key, value.kind, value.number, value.text};
        Trace("write", {&write, 1});
        const bool ok = value.kind == PrefKind::Int ? store.db->WriteInt(key, value.number)
                                                    : store.db->WriteString(key, value.text);
        if (ok) Trace("saved", {&write, 1});
        if (!ok) store.unwritten.emplace(key);
        Wrote(ok, key);
        return;
    }
    if (!store.unwrittenDeleteAll) store.unwritten.emplace(key);
    if (store.db->readOnly()) return;  // RetryIfDue reopens the file
    WriteUnwritten(key);
}

// A read of the other kind: the stored value is kept aside once, so the write that usually
// follows (an award added to "0") cannot destroy it unseen.
void ReadAsOtherKind(std::string_view key, Value& value, const char* wanted) {
    if (value.keptAside) return;
    value.keptAside = true;
    Store& store = TheStore();
    // A value still waiting to be written is not in the file yet: keep that first.
    if (store.db && !store.db->readOnly() && store.unwritten.count(key)) WriteUnwritten(key);
    const bool kept =
        store.db && !HasUnwritten() && store.db->KeepAside(key, fmt::format("read as {}", wanted));
    LogWarning("preferences: \"{}\" holds {} but was read as {}; it reads as {}{}", key,
               value.kind == PrefKind::Int ? "an int" : "a string", wanted,
               value.kind == PrefKind::Int ? "\"\"" : "0",
               kept ? fmt::format(" and its value is kept aside in {}", store.path.string())
                    : std::string());
}

void ReportLoad(const PrefsDatabase::Opened& opened, const fs::path& file) {
    if (opened.skippedRows > 0)
        LogWarning("preferences: ignored {} entries of unknown kind in {}", opened.skippedRows,
                   file.string());
    for (const ClampedRow& row : opened.clamped)
        LogWarning("preferences: \"{}\" holds {}, outside the range of an int; it reads as {}",
                   row.key, row.stored, row.stored < 0 ? INT32_MIN : INT32_MAX);
    for (const std::string& key : opened.wrongType)
        LogWarning(
            "preferences: \"{}\" holds a value of the wrong type or size; it is kept aside in {} "
            "and reads as its default",
            key, file.string());
    if (opened.leftOver > 0)
        LogWarning(
            "preferences: {} holds far more than a save; {} entries past the first are "
            "left unread",
            file.string(), opened.leftOver);
}

}  // namespace

PlayerPrefs::OpenResult PlayerPrefs::Open(const fs::path& folder) {
    Close();
    OpenResult result;
    const fs::path file = folder / "prefs.db";
    TheStore().noFile = true;  // until a file is in use

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        LogWarning("preferences: cannot create the folder {} ({}); progress is kept in memory only",
                   folder.string(), ec.message());
        return result;
    }

    auto opened = PrefsDatabase::Open(file);
    if (opened.failure == PrefsDatabase::Failure::Unusable) {
        LogWarning(
            "preferences: cannot use {} ({}); the file is left as it is and progress is "
            "kept in memory only",
            file.string(), opened.reason);
        return result;
    }
    if (opened.failure == PrefsDatabase::Failure::Unreadable) {
        const std::string whyUnreadable = opened.reason;
        MovedAside moved = MoveUnreadableAside(file);
        result.keptAside = moved.to;
        if (moved.to.empty()) {
            LogWarning(
                "preferences: cannot read {} ({}) nor move it aside ({}); the file is left "
                "as it is and progress is kept in memory only",
                file.string(), whyUnreadable, moved.error);
            return result;
        }
        if (!moved.error.empty()) {
            LogWarning(
                "preferences: cannot read {} ({}); moved it to {} but {}; progress is kept "
                "in memory only",
                file.string(), whyUnreadable, moved.to.string(), moved.error);
            return result;
        }
        opened = PrefsDatabase::Open(file);
        if (opened.failure != PrefsDatabase::Failure::None || opened.readOnly) {
            LogWarning(
                "preferences: cannot read {} ({}); moved it to {} but cannot start a fresh "
                "file ({}); progress is kept in memory only",
                file.string(), whyUnreadable, moved.to.string(), opened.reason);
            return result;
        }
        LogWarning("preferences: cannot read {} ({}); moved it to {} and started fresh",
                   file.string(), whyUnreadable, moved.to.string());
    }

    Store& store = TheStore();
    for (PrefRow& row : opened.rows)
        store.values[std::move(row.key)] = Value{row.kind, row.number, std::move(row.text)};
    ReportLoad(opened, file);
    if (opened.readOnly)
        LogWarning(
            "preferences: {} can be read but not written ({}); progress is not saved "
            "until it can be",
            file.string(), opened.reason);
    store.db = std::move(opened.db);
    store.path = file;
    store.noFile = false;
    store.lastRetry = Clock::now();
    result.path = file;
    result.readOnly = opened.readOnly;
    return result;
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    if (store.db) Save();
    if (HasUnwritten())
        LogError("preferences: {} could not be written to {}; those changes are lost",
                 store.unwrittenDeleteAll
                     ? std::string("clearing every value")
                     : fmt::format("{} changed values", store.unwritten.size()),
                 store.path.string());
    store.db.reset();
    store.values.clear();
    store.path.clear();
    store.unwritten.clear();
    store.unwrittenDeleteAll = false;
    store.noFile = false;
    store.writesFailing = false;
}

const fs::path& PlayerPrefs::Path() {
    return TheStore().path;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key) {
    Value* value = Find(key);
    if (!value) return 0;
    if (value->kind == PrefKind::Int) return value->number;
    ReadAsOtherKind(key, *value, "an int");
    return 0;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Value& slot = FindOrAdd(key);
    slot = Value{PrefKind::Int, value, {}};
    Changed(key, slot);
}

bool PlayerPrefs::SetInts(std::initializer_list<std::pair<std::string_view, std::int32_t>> values) {
    Store& store = TheStore();
    if (store.db) {
        // Whatever waits goes in the same transaction; the new values win over it.
        std::vector<PrefWrite> writes = UnwrittenValues();
        for (const auto& [key, value] : values) writes.push_back({key, PrefKind::Int, value, {}});
        Trace("write", writes, store.unwrittenDeleteAll);
        const bool ok = store.db->WriteAll(writes, store.unwrittenDeleteAll);
        if (ok) Trace("saved", writes, store.unwrittenDeleteAll);
        Wrote(ok, values.size() > 0 ? values.begin()->first : std::string_view("*"), false);
        if (!ok) return false;
        store.unwritten.clear();
        store.unwrittenDeleteAll = false;
    }
    for (const auto& [key, value] : values) FindOrAdd(key) = Value{PrefKind::Int, value, {}};
    return true;
}

std::string PlayerPrefs::GetString(std::string_view key) {
    Value* value = Find(key);
    if (!value) return {};
    if (value->kind == PrefKind::String) return value->text;
    ReadAsOtherKind(key, *value, "a string");
    return {};
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Value& slot = FindOrAdd(key);
    slot = Value{PrefKind::String, 0, std::string(value)};
    Changed(key, slot);
}

void PlayerPrefs::Save() {
    Store& store = TheStore();
    if (!store.db) return;
    if (store.db->readOnly()) {
        Retry();
        if (store.db->readOnly()) return;
    }
    WriteUnwritten("*");
    if (!store.db->Checkpoint())
        LogError("preferences: could not save {} to disk ({})", store.path.string(),
                 store.db->LastError());
}

bool PlayerPrefs::CannotSave() {
    const Store& store = TheStore();
    return store.noFile || (store.db && store.db->readOnly()) || HasUnwritten();
}

void PlayerPrefs::RetryIfDue() {
    Store& store = TheStore();
    if (!store.db || (!store.db->readOnly() && !HasUnwritten())) return;
    const auto now = Clock::now();
    if (now - store.lastRetry < std::chrono::duration<double>(kRetrySeconds)) return;
    Retry();
}

bool PlayerPrefs::Retry() {
    Store& store = TheStore();
    if (!store.db) return false;
    store.lastRetry = Clock::now();
    if (store.db->readOnly()) {
        // The rows it would load are the ones in memory already (and memory is newer).
        auto opened = PrefsDatabase::Open(store.path);
        if (opened.failure != PrefsDatabase::Failure::None || opened.readOnly) return false;
        store.db = std::move(opened.db);
        Log("preferences: {} can be written again", store.path.string());
    }
    return WriteUnwritten("*");
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

bool PlayerPrefs::HasString(std::string_view key) {
    const Value* value = Find(key);
    return value && value->kind == PrefKind::String;
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    store.values.clear();
    store.unwritten.clear();
    if (!store.db) return;
    store.unwrittenDeleteAll = true;
    if (store.db->readOnly()) return;
    WriteUnwritten("*");
}

}  // namespace engine
