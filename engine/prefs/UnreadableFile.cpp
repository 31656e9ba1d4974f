#include "engine/prefs/UnreadableFile.hpp"

#include <fcntl.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

namespace fs = std::filesystem;

enum class Rename { Done, Taken, Failed };

// rename(2) would silently replace a file kept aside earlier; RENAME_NOREPLACE refuses instead.
Rename RenameNoReplace(const fs::path& from, const fs::path& to, std::string& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Rename::Done;
    if (errno == EEXIST) return Rename::Taken;
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the flag: check first, which is good enough on one machine.
        std::error_code ec;
        if (fs::exists(to, ec) || ec) return Rename::Taken;
        if (std::rename(from.c_str(), to.c_str()) == 0) return Rename::Done;
    }
    error = std::strerror(errno);
    return Rename::Failed;
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

MovedAside MoveUnreadableAside(const fs::path& file) {
    MovedAside moved;
    const std::string base = file.string() + ".unreadable-" + Stamp();
    for (int counter = 1; moved.to.empty(); ++counter) {
        if (counter > 1000) {
            moved.error = "no free name beside it";
            return moved;
        }
        const fs::path candidate = counter == 1 ? base : fmt::format("{}-{}", base, counter);
        // The companions' names must be free too, or they would land on someone else's.
        std::error_code ec;
        if (fs::exists(candidate.string() + "-wal", ec) ||
            fs::exists(candidate.string() + "-shm", ec))
            continue;
        switch (RenameNoReplace(file, candidate, moved.error)) {
            case Rename::Done:
                moved.to = candidate;
                break;
            case Rename::Taken:
                break;
            case Rename::Failed:
                return moved;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        std::error_code ec;
        if (!fs::exists(companion, ec)) continue;
        std::string error = "its new name is taken";
        // Left behind, a WAL would be replayed into the fresh database: the caller must not
        // create one when this fails.
        if (RenameNoReplace(companion, moved.to.string() + suffix, error) != Rename::Done)
            moved.error = fmt::format("cannot move {}: {}", companion.string(), error);
    }
    return moved;
}

}  // namespace engine
