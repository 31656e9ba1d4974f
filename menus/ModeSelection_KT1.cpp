/*
 * Start reads the stored progress once, takes the lock marks off the cards it has reached, and
 * writes the mode back after forcing it into range. Nothing here puts a mark back, so the scene
 * must supply the cards locked.
 */
#include "menus/ModeSelection_KT1.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "state/PrefKeys.hpp"

LONGSHOT_COMPONENT(ModeSelection_KT1, engine::Behaviour)

using engine::PlayerPrefs;

void ModeSelection_KT1::Reflect(engine::TypeBuilder<ModeSelection_KT1>& t) {
    t.field("levelsContent", &ModeSelection_KT1::levelsContent)
        .field("buttonSound", &ModeSelection_KT1::buttonSound)
        .field("levelOpen", &ModeSelection_KT1::levelOpen);
}

void ModeSelection_KT1::Awake() {
    inst = this;
}

void ModeSelection_KT1::Unlock(size_t entry) {
    // Short lists and unset cards are skipped, so Start may name fixed entries.
    if (entry >= levelsContent.size() || !levelsContent[entry]) return;
    engine::Transform& card = levelsContent[entry]->transform();
    for (int child : {0, 2})
        if (child < card.childCount()) card.GetChild(child)->gameObject().SetActive(false);
}

void ModeSelection_KT1::Start() {
    const int unlocked = PlayerPrefs::GetInt(keys::Unlocked);
    if (unlocked >= 6) {
        Unlock(1);
        Unlock(3);
    }
    if (unlocked >= 10) Unlock(2);
    engine::Time::timeScale = 1.f;
    // A stored 0 becomes 1 and a stored 5 becomes 3.
    levelOpen = std::clamp(PlayerPrefs::GetInt(keys::ModeOpen), 1, 3);
    PlayerPrefs::SetInt(keys::ModeOpen, levelOpen);
    PlayerPrefs::Save();
}
