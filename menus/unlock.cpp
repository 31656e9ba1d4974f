/*
 * Opens the level locks once, at Start. The saved statuses are first raised to the latest
 * completed levels, then the covers up to the first status are switched off.
 */
#include "menus/unlock.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

LONGSHOT_COMPONENT(unlock, engine::Behaviour)

void unlock::Reflect(engine::TypeBuilder<unlock>& t) {
    t.field("Locks", &unlock::Locks).field("loci", &unlock::loci).field("loci1", &unlock::loci1);
}

namespace {
// A progress value read back from the store: negative means nothing was completed.
int Progress(const char* key) {
    const int v = engine::PlayerPrefs::GetInt(key);
    if (v < 0) {
        engine::Log("zombie locks: \"{}\" holds {}; read as 0", key, v);
        return 0;
    }
    return v;
}
void Raise(const char* status, const char* unlocked) {
    // Writes only upwards: with a status of 5, a completed level 2 changes nothing.
    const int done = Progress(unlocked);
    if (Progress(status) < done) engine::PlayerPrefs::SetInt(status, done);
}
}  // namespace

void unlock::Start() {
    Raise("UnlockStatus", "Unlock");
    Raise("UnlockStatus1", "Unlock1");
    const int open = Progress("UnlockStatus");
    // A progress of 3 clears entries 0 to 3, which are levels 1 to 4. The size is made an int
    // before subtracting, so an empty list gives -1 and the loop does not run; unsigned, it would
    // wrap to a huge number.
    const int last = std::min(open, static_cast<int>(Locks.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (auto& lock = Locks[static_cast<size_t>(i)]) lock->SetActive(false);
}
