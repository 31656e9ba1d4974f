/*
 * Rebuilds both texts every frame from the running kill count, the HUD's kill target and the saved
 * coin balance. The enable handler runs the same update, so the panel does not open with old
 * numbers.
 */
#include "hud/HuntSummary.hpp"

#include <fmt/format.h>

#include "engine/core/Reflect.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Text.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "state/PrefKeys.hpp"
#include "targets/DamageManager.hpp"

LONGSHOT_COMPONENT(HuntSummary, engine::Behaviour)

void HuntSummary::Reflect(engine::TypeBuilder<HuntSummary>& t) {
    t.field("killText", &HuntSummary::killText).field("coinText", &HuntSummary::coinText);
}

void HuntSummary::Update() {
    if (engine::ui::Text* kills = killText.get()) {
        // Without a HUD the target reads 0, so two kills show as "KILLS 2/0".
        const GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get();
        kills->text =
            fmt::format("KILLS {}/{}", DamageManager::KilledAnimal, hud ? hud->KillTarget() : 0);
    }
    if (engine::ui::Text* coins = coinText.get())
        coins->text = fmt::format("$ {}", engine::PlayerPrefs::GetInt(keys::Coins));
}
