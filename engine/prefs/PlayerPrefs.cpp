#include "engine/prefs/PlayerPrefs.hpp"

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsDatabase.hpp"
#include "engine/prefs/UnreadableFile.hpp"

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Value {
    PrefKind kind = PrefKind::Int;
    std::int32_t number = 0;
    std::string text;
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
    // One log line per run of failing writes, not one per write.
    bool writesFailing = false;
};

// Built on first use so that other modules' static initialisers may already use the store.
Store& TheStore() {
    static Store store;
    return store;
}

const Value* Find(std::string_view key) {
    const Store& store = TheStore();
    const auto it = store.values.find(key);
    return it == store.values.end() ? nullptr : &it->second;
}

Value& FindOrAdd(std::string_view key) {
    auto& values = TheStore().values;
    auto it = values.find(key);
    if (it == values.end()) it = values.emplace(std::string(key), Value{}).first;
    return it->second;
}

// The value is already in memory, so the game carries on even when the disk refuses.
void Wrote(bool ok, std::string_view key) {
    Store& store = TheStore();
    if (ok) {
        if (store.writesFailing) Log("preferences: writing to {} works again", store.path.string());
        store.writesFailing = false;
        return;
    }
    if (!store.writesFailing)
        LogError("preferences: could not write \"{}\" to {} ({}); it is kept in memory only", key,
                 store.path.string(), store.db->LastError());
    store.writesFailing = true;
}

}  // namespace

PlayerPrefs::OpenResult PlayerPrefs::Open(const fs::path& folder) {
    Close();
    OpenResult result;
    const fs::path file = folder / "prefs.db";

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
        if (opened.failure != PrefsDatabase::Failure::None) {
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
    if (opened.skippedRows > 0)
        LogWarning("preferences: ignored {} entries of unknown kind in {}", opened.skippedRows,
                   file.string());
    store.db = std::move(opened.db);
    store.path = file;
    result.path = file;
    return result;
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    if (store.db) Save();
    store.db.reset();
    store.values.clear();
    store.path.clear();
    store.writesFailing = false;
}

const fs::path& PlayerPrefs::Path() {
    return TheStore().path;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key) {
    const Value* value = Find(key);
    return value && value->kind == PrefKind::Int ? value->number : 0;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Value& slot = FindOrAdd(key);
    slot.kind = PrefKind::Int;
    slot.number = value;
    slot.text.clear();
    if (auto& db = TheStore().db) Wrote(db->WriteInt(key, value), key);
}

bool PlayerPrefs::SetInts(std::initializer_list<std::pair<std::string_view, std::int32_t>> values) {
    Store& store = TheStore();
    if (store.db) {
        std::vector<PrefWrite> writes;
        writes.reserve(values.size());
        for (const auto& [key, value] : values) writes.push_back({key, PrefKind::Int, value, {}});
        const bool ok = store.db->WriteAll(writes);
        Wrote(ok, values.size() > 0 ? values.begin()->first : std::string_view("*"));
        if (!ok) return false;
    }
    for (const auto& [key, value] : values) {
        Value& slot = FindOrAdd(key);
        slot.kind = PrefKind::Int;
        slot.number = value;
        slot.text.clear();
    }
    return true;
}

std::string PlayerPrefs::GetString(std::string_view key) {
    const Value* value = Find(key);
    return value && value->kind == PrefKind::String ? value->text : std::string();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Value& slot = FindOrAdd(key);
    slot.kind = PrefKind::String;
    slot.number = 0;
    slot.text.assign(value);
    if (auto& db = TheStore().db) Wrote(db->WriteString(key, value), key);
}

void PlayerPrefs::Save() {
    Store& store = TheStore();
    if (store.db && !store.db->Checkpoint())
        LogError("preferences: could not save {} to disk ({})", store.path.string(),
                 store.db->LastError());
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    store.values.clear();
    if (store.db) Wrote(store.db->DeleteAll(), "*");
}

}  // namespace engine
