/*
 * Publishes itself through `instance` in Awake, then in Start activates the block of the chosen
 * mission level.
 */
#include "level/Level_Managerss.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "state/GlobalScripts.hpp"

LONGSHOT_COMPONENT(Level_Managerss, engine::Behaviour)

void Level_Managerss::Reflect(engine::TypeBuilder<Level_Managerss>& t) {
    t.field("levels", &Level_Managerss::levels).field("index", &Level_Managerss::index);
}

void Level_Managerss::Awake() {
    instance = this;
}

void Level_Managerss::Start() {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level <= 44) return;
    // Level 47 selects entry 2. A position past the list or an empty reference is logged, and no
    // block is switched on.
    const size_t block = static_cast<size_t>(level - 45);
    if (block >= levels.size() || !levels[block]) {
        engine::LogError("level {}: no mission block {} to switch on", level, block);
        return;
    }
    levels[block]->SetActive(true);
}
