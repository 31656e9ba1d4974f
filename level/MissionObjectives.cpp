#include "level/MissionObjectives.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "level/ObjectiveHandler.hpp"
#include "state/GlobalScripts.hpp"

LONGSHOT_COMPONENT(MissionObjectives, engine::Behaviour)

void MissionObjectives::Reflect(engine::TypeBuilder<MissionObjectives>& t) {
    t.field("handler", &MissionObjectives::handler)
        .field("messages", &MissionObjectives::messages)
        .field("begun", &MissionObjectives::begun)
        .field("shown", &MissionObjectives::shown);
}

void MissionObjectives::Update() {
    ObjectiveHandler* h = handler.get();
    if (!h) return;
    const int level = GlobalScripts::CurrLevelIndex;
    if (level < 0 || level >= static_cast<int>(h->AllObjectives.size())) return;
    const auto& all = h->AllObjectives[static_cast<size_t>(level)].All;
    if (all.empty()) return;
    if (!begun) {
        if (!GlobalScripts::GameStarted) return;  // the briefing is still up
        begun = true;
        h->InitObjeiveMech();
        // The counter's total is the level's animals whatever the first objective: one that
        // is not a kill would leave it at "0/0" for the whole level.
        if (h->TotalEnemies <= 0) {
            for (const Objective& o : all)
                if (o.type == ObjectiveTypes::Kill)
                    h->TotalEnemies += static_cast<int>(o.AsociatedObjects.size());
        }
        if (engine::ui::Text* counter = h->killedEnemies.get()) {
            counter->text = fmt::format("{}/{}", h->KilledEnem, h->TotalEnemies);
            counter->gameObject().SetActive(true);
        }
    }
    const int progress = h->Progress;
    if (progress >= static_cast<int>(all.size())) return;  // the last objective is done
    // The message of an objective once its things are in (after the fade's swap).
    if (progress != shown && !h->fadeIn) {
        shown = progress;
        if (progress < static_cast<int>(messages.size()) && !messages[size_t(progress)].empty())
            h->settextontext(messages[size_t(progress)]);
    }
    const Objective& current = all[static_cast<size_t>(progress)];
    if (current.type == ObjectiveTypes::Kill && h->Enemies <= 0 && !h->fading) h->Progressed();
}
