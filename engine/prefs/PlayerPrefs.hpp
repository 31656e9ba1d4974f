#pragma once
// The saved progress: ints and strings by key, read from memory, every write sent straight to
// <folder>/prefs.db. Until Open is called (and after Close) the store lives in memory only, so
// code and tests that never open a file still get a working store.
//
// Main thread only. A key holds one kind at a time: the last write decides it, and reading the
// other kind gives that kind's default (0 or ""); the first such read of a value also copies it
// into the file's kept-aside table and logs the key, so a value put there by hand is never
// silently replaced. A write the disk refuses stays in memory and is written again with the
// next write, by RetryIfDue, and at Save; whatever is still unwritten at Close is logged.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class PlayerPrefs {
  public:
    struct OpenResult {
        std::filesystem::path path;       // the file in use; empty when kept in memory only
        std::filesystem::path keptAside;  // where an unreadable old file went; empty if none
        bool readOnly = false;            // the file was read but cannot be written (yet)

        bool inMemory() const { return path.empty(); }
        bool keptOldFile() const { return !keptAside.empty(); }
    };

    // Opens or creates <folder>/prefs.db and loads it, replacing whatever was in memory. A file
    // that cannot be read is moved aside first and a fresh one started; when no file can be
    // used at all the store stays in memory. Either case writes one warning to the log.
    static OpenResult Open(const std::filesystem::path& folder);
    // Saves, closes the file and empties the store (back to memory only).
    static void Close();
    // The file in use, empty while in memory.
    static const std::filesystem::path& Path();

    static std::int32_t GetInt(std::string_view key);  // 0 when absent or a string
    static void SetInt(std::string_view key, std::int32_t value);
    // Writes several ints as one: a purchase's coins and its rifle land on disk together or
    // not at all, even if the game is killed in between. Memory changes only once the file
    // has taken every value (at once while in memory only); false when the file refused,
    // and then nothing changed.
    static bool SetInts(std::initializer_list<std::pair<std::string_view, std::int32_t>> values);
    static std::string GetString(std::string_view key);  // "" when absent or an int
    static void SetString(std::string_view key, std::string_view value);
    // Forces every write so far onto the disk.
    static void Save();

    // True while progress does not reach the disk: a file that could only be read, writes
    // waiting after a failure, or no usable file at all once Open was asked for one. The
    // game shows a notice while it holds.
    static bool CannotSave();
    // Tries the waiting writes again (reopening a read-only file for writing first), at most
    // once every kRetrySeconds; the frame calls it. Retry tries at once.
    static constexpr double kRetrySeconds = 2.0;
    static void RetryIfDue();
    static bool Retry();

    static bool HasKey(std::string_view key);
    // True when the key holds text: asks the kind without the warning a read of the other kind
    // gives (for readers that accept either and check).
    static bool HasString(std::string_view key);
    static void DeleteAll();

    PlayerPrefs() = delete;
};

}  // namespace engine
