#pragma once
// Keeping a preference file we cannot read: it is renamed beside itself, never deleted, so a
// player's progress can still be rescued by hand.
#include <filesystem>
#include <string>

namespace engine {

struct MovedAside {
    std::filesystem::path to;  // the file's new name; empty when it could not be moved
    std::string error;         // set when anything could not be moved
};

// Renames `file` to "<file>.unreadable-YYYYMMDD-HHMMSS" (UTC; "-2", "-3", ... appended when
// that name is taken), and its "-wal" / "-shm" companions to the new name plus the same suffix,
// so the set still opens together. An existing file is never replaced.
MovedAside MoveUnreadableAside(const std::filesystem::path& file);

}  // namespace engine
