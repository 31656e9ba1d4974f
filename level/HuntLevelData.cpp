/*
 * Fills the hunting scene's components from a checked level table. Awake loads the table and
 * passes it to Apply, which picks the row of the current environment and level, writes the level
 * controller's lists and templates, builds the mission blocks, checks the spawn points, then sets
 * objectives and HUD fields. Apply throws ContentError at the first mismatch and leaves what it
 * has already written in place; Awake reports that error as a failed load. The local Applier holds
 * the table, environment and level used in error text, and turns table names into materials and
 * prefabs.
 */
#include "level/HuntLevelData.hpp"

#include <fmt/format.h>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/ui/Image.hpp"
#include "kits/ai/AnimalAI.hpp"
#include "level/HuntLevelTable.hpp"
#include "level/Level_Managerss.hpp"
#include "level/LevelsContoller_KT1.hpp"
#include "level/MissionController.hpp"
#include "level/MissionObjectives.hpp"
#include "level/ObjectiveHandler.hpp"
#include "level/TargetRoster.hpp"
#include "state/GlobalScripts.hpp"
#include "targets/Change_Health_Bar.hpp"

LONGSHOT_COMPONENT(HuntLevelData, engine::Behaviour)

using engine::ContentError;
using engine::GameObject;
using huntlevels::Environment;
using huntlevels::Row;
using json = nlohmann::json;

void HuntLevelData::Reflect(engine::TypeBuilder<HuntLevelData>& t) {
    t.field("table", &HuntLevelData::table)
        .field("Levels", &HuntLevelData::Levels)
        .field("Managers", &HuntLevelData::Managers)
        .field("Hud", &HuntLevelData::Hud)
        .field("MissionSpawnPoints", &HuntLevelData::MissionSpawnPoints)
        .field("MissionStartPoints", &HuntLevelData::MissionStartPoints)
        .field("Objectives", &HuntLevelData::Objectives);
}

// Only ContentError becomes a reported load failure; an exception of another type passes through.
void HuntLevelData::Awake() {
    try {
        Apply(huntlevels::Load(table));
    } catch (const ContentError& e) {
        // The level cannot be played as its data stands: the load fails with the line.
        engine::SceneManager::ReportLoadFailure(e.what());
    }
}

namespace {

// Holds the table by reference, so an Applier must not outlive the call that received the table.
// Its methods take the level to blame as `at`, because a bad entry may sit in another row than the
// chosen level's.
struct Applier {
    const huntlevels::Table& t;
    Environment env;
    int level;

    [[noreturn]] void Fail(int at, const std::string& what) const {
        throw ContentError(fmt::format("{}: {} {}: {}", t.file, huntlevels::Name(env), at, what));
    }
    // A null name gives a null material and is not an error; a name that does not resolve fails
    // the load, even when it belongs to a level that is not being played.
    std::shared_ptr<engine::Material> Material(int at, const char* entry, const json& name) const {
        if (name.is_null()) return nullptr;
        std::string error;
        auto m = engine::RenderAssets::Material(name, engine::Content::Root(), &error);
        if (!m) Fail(at, fmt::format("\"{}\": {}", entry, error));
        return m;
    }
    // Rethrows the content error with the level and entry added, since the original knows only the
    // prefab.
    GameObject* Species(int at, const std::string& name) const {
        try {
            return engine::Content::Prefab(name);
        } catch (const ContentError& e) {
            Fail(at, fmt::format("\"animals\": no animal \"{}\" ({})", name, e.what()));
        }
    }
};

// A missing object counts as having no children, so an unset spawn root shows up in the checks
// below as 0 points.
int ChildCount(const engine::Ref<GameObject>& go) {
    return go ? go->transform().childCount() : 0;
}

// The HUD is another engineer's component: its fields are reached by name, as content does.
void SetHudField(engine::Component* hud, const char* field, const json& value,
                 const std::string& file) {
    // The field is looked up by its reflected name at run time, so a renamed HUD field still
    // compiles; it then only logs a warning and the load goes on.
    const engine::FieldInfo* f = hud->type().FindField(field);
    if (!f) {
        engine::LogWarning("{}: the gameplay HUD has no field \"{}\" to take the level's value",
                           file, field);
        return;
    }
    engine::ReadContext ctx(file, engine::Content::Root());
    f->read(hud, value, ctx);
}

}  // namespace

// May be called again on the same scene: the per-level lists are rebuilt each time, while
// templates and mission blocks that already exist are kept.
void HuntLevelData::Apply(const huntlevels::Table& t) {
    const Environment env = huntlevels::Current();
    const int level = GlobalScripts::CurrLevelIndex;
    const Applier a{t, env, level};
    // Throws for a level outside the table before anything in the scene has been changed.
    const Row& current = t.At(env, level);
    const std::vector<Row>& rows = t.of(env);
    const std::vector<Row>& forest = t.of(Environment::Forest);

    LevelsContoller_KT1* levels = Levels.get();
    if (!levels) a.Fail(level, "the scene's HuntLevelData has no \"Levels\" controller");
    // The lists are filled by appending, so without clearing them a second Apply would put the new
    // values behind the old ones, where a level index would not reach them.
    levels->TimeCount.clear();
    levels->TargetCount.clear();
    levels->DummyMaterials.clear();
    levels->StandredMaterial.clear();
    for (const Row& r : rows) {
        levels->TimeCount.push_back(r.TimeCount);
        // Rows are in level order, so position equals level. This list stops at level 14 while the
        // others cover every row: in the Forest, 15 target counts stand beside 60 time limits.
        if (r.level < 15) levels->TargetCount.push_back(r.kills);
        levels->DummyMaterials.push_back(a.Material(r.level, "DummyMaterials", r.DummyMaterials));
        levels->StandredMaterial.push_back(
            a.Material(r.level, "StandredMaterial", r.StandredMaterial));
    }

    // One template per level index, each a roster of the level's animals; the animals of the
    // mission levels after 45 come from their blocks, so their templates stay empty.
    GameObject* templates = levels->TargetsObject.get();
    if (!templates) a.Fail(level, "the level controller has no \"TargetsObject\"");
    templates->SetActive(false);  // templates never run
    if (ChildCount(levels->TargetsObject) == 0)
        for (const Row& r : rows) {
            GameObject* templ = engine::Engine::Get().CreateGameObject(
                fmt::format("Level {}", r.level), &templates->transform());
            auto* roster = templ->AddComponent<TargetRoster>();
            // The empty roster object is created before this skip, so child positions keep
            // matching level indices. Level 45 itself passes the test and gets its animals here.
            if (r.level > huntlevels::kFirstMissionLevel) continue;
            for (const auto& herd : r.animals) {
                // Kinds and Counts are parallel: entry i of one belongs to entry i of the other,
                // so both must grow together.
                roster->Kinds.emplace_back(a.Species(r.level, herd.species));
                roster->Counts.push_back(herd.count);
            }
        }

    // The mission blocks of levels 45-59: they give the target count of every level from 15
    // on, and spawn the animals of their own level.
    Level_Managerss* managers = Managers.get();
    if (!managers) a.Fail(level, "the scene's HuntLevelData has no \"Managers\"");
    // Blocks come from the Forest rows whatever the current environment is. The size test guards
    // the indexing below, which needs rows from 45 on.
    if (managers->levels.empty() && forest.size() > size_t(huntlevels::kFirstMissionLevel)) {
        for (int b = 0; b < huntlevels::kMissionBlocks; ++b) {
            const Row& r = forest[size_t(huntlevels::kFirstMissionLevel + b)];
            GameObject* block = engine::Engine::Get().CreateGameObject(
                fmt::format("Mission {}", r.level), &managers->transform());
            // Blocks start switched off; Level_Managerss::Start switches on the one for a mission
            // level above 44.
            block->SetActive(false);
            auto* mission = block->AddComponent<MissionController>();
            mission->Targets_Root = MissionSpawnPoints;
            mission->Player_Root = MissionStartPoints;
            mission->Total_TargetCount = r.kills;
            // Level 45 is the last the level controller spawns itself; its block only
            // carries the count, or its animals would stand there twice. The animals of a
            // level played by objectives come with its objectives.
            if (r.level == huntlevels::kFirstMissionLevel ||
                (r.level == level && !r.objectives.empty())) {
                // The block is added even without animals, because a block's position is its level
                // minus 45: leaving out level 50 would shift level 51 from position 6 to 5.
                managers->levels.emplace_back(block);
                continue;
            }
            for (const auto& herd : r.animals) {
                mission->TargetsObject.emplace_back(a.Species(r.level, herd.species));
                mission->TargetCount.push_back(herd.count);
            }
            managers->levels.emplace_back(block);
        }
    }
    // A row below level 15 has block -1, which becomes 0 here. Level 20 with block 3 gives index
    // 3, so its count comes from the block of level 48.
    managers->index = current.block >= 0 ? current.block : 0;

    // The invariants of the chosen level: enough spawn points for its targets.
    const int targets = current.kills;
    // The level controller's own points serve levels up to 45, the mission points those above.
    // With 6 kills and 5 points the load fails instead of starting a level short of places.
    if (level <= huntlevels::kFirstMissionLevel) {
        const int points = ChildCount(levels->Targets_Root);
        if (points < targets)
            a.Fail(level, fmt::format("{} targets but only {} spawn points under the level "
                                      "controller's \"Targets_Root\"",
                                      targets, points));
        // The template's child index must be below the child count, hence the <=: with 15 children
        // the highest usable index is 14.
        if (ChildCount(levels->TargetsObject) <= LevelsContoller_KT1::TemplateChildFor(level))
            a.Fail(level, "no target template under \"TargetsObject\"");
    } else {
        const int points = ChildCount(MissionSpawnPoints);
        if (points < targets)
            a.Fail(level, fmt::format("{} targets but only {} spawn points under "
                                      "\"MissionSpawnPoints\"",
                                      targets, points));
    }

    // Runs after the block loop, which has left this level's block without animals so that they
    // are not spawned a second time.
    if (!current.objectives.empty()) ApplyObjectives(t, current);

    // An unset HUD object is skipped silently, and one without the handler only logs a warning:
    // unlike spawn points, the HUD does not stop the level.
    if (GameObject* hudObject = Hud.get()) {
        if (engine::Component* hud = hudObject->GetComponent("GamePlay_UI_Handler_KT1")) {
            json kills = json::array();
            // One kill count per level of the current environment, in level order, so 60 in the
            // Forest and 15 elsewhere.
            for (const Row& r : rows) kills.push_back(r.kills);
            SetHudField(hud, "kills", kills, t.file);
            SetHudField(hud, "story", current.story, t.file);
        } else {
            engine::LogWarning("{}: {} has no GamePlay_UI_Handler_KT1", t.file, hudObject->name);
        }
    }
}

// Builds the handler's objective list and the binding's messages in step: objective i of the level
// goes with message i. Relies on the table reader having checked the types and the number of
// places.
void HuntLevelData::ApplyObjectives(const huntlevels::Table& t, const Row& row) {
    const Applier a{t, huntlevels::Current(), row.level};
    GameObject* holder = Objectives.get();
    auto* handler = holder ? holder->GetComponent<ObjectiveHandler>() : nullptr;
    auto* binding = holder ? holder->GetComponent<MissionObjectives>() : nullptr;
    if (!handler || !binding)
        a.Fail(row.level,
               "the level has \"objectives\" but the scene's HuntLevelData has no "
               "\"Objectives\" with an ObjectiveHandler and its MissionObjectives");
    auto place = [&](size_t o, const std::string& name) -> GameObject* {
        // Searches direct children only and takes the first with the name, so spawn points need
        // distinct names to be told apart.
        if (GameObject* points = MissionSpawnPoints.get())
            for (engine::Transform* p : points->transform().children())
                if (p->gameObject().name == name) return &p->gameObject();
        a.Fail(row.level, fmt::format("\"objectives\" entry {}: no spawn point \"{}\" under "
                                      "\"MissionSpawnPoints\"",
                                      o, name));
    };
    auto prefab = [&](size_t o, const std::string& name) -> GameObject* {
        try {
            return engine::Content::Prefab(name);
        } catch (const ContentError& e) {
            a.Fail(row.level, fmt::format("\"objectives\" entry {}: no prefab \"{}\" ({})", o, name,
                                          e.what()));
        }
    };
    // The list is indexed by level, so it is sized to reach this one: level 50 makes 51 entries,
    // of which 0 to 49 stay blank. Assigning also drops objectives from an earlier call.
    handler->AllObjectives.assign(size_t(row.level) + 1, Level{});
    Level& level = handler->AllObjectives[size_t(row.level)];
    level.Name = fmt::format("Forest {}", row.level);
    binding->messages.clear();
    for (size_t o = 0; o < row.objectives.size(); ++o) {
        const huntlevels::ObjectiveRow& entry = row.objectives[o];
        Objective objective;
        if (entry.type == "Kill") {
            objective.type = ObjectiveTypes::Kill;
            // Runs on across all herds of the objective. With 2 Stags and 1 Bear, the Stags take
            // places 0 and 1 and the Bear place 2; resetting it per herd would put the Bear on a
            // Stag's place.
            size_t spot = 0;
            for (const auto& herd : entry.animals) {
                GameObject* animal = prefab(o, herd.species);
                // An animal that fights back shows its health over it (its brain's health).
                if (animal->GetComponent<kits::AnimalAI>()) {
                    auto* bar = animal->GetComponent<Change_Health_Bar>();
                    if (!bar || !bar->Healthbar)
                        a.Fail(row.level, fmt::format("\"objectives\" entry {}: \"{}\" fights "
                                                      "back but has no health bar",
                                                      o, herd.species));
                }
                for (int n = 0; n < herd.count; ++n) {
                    AssociatedObject enemy;
                    enemy.DisableOnNext = true;
                    enemy.Template = animal;
                    enemy.AObject = place(o, entry.at[spot++]);
                    objective.AsociatedObjects.push_back(enemy);
                }
            }
        } else {
            // Whatever is neither Kill nor Secure is treated as Rescue, so a new type accepted by
            // the reader also needs a case here.
            objective.type =
                entry.type == "Secure" ? ObjectiveTypes::Secure : ObjectiveTypes::Rescue;
            GameObject* where = place(o, entry.at[0]);
            AssociatedObject post;
            post.DisableOnNext = true;
            post.Template = prefab(o, entry.type == "Secure" ? "ObjectivePost" : "Captive");
            post.AObject = where;
            objective.AsociatedObjects.push_back(post);
            // The hunter is taken to the place behind the fade, dropped onto it from a little
            // above: a capsule put into the ground is pushed out sideways.
            GameObject* stand =
                engine::Engine::Get().CreateGameObject("HunterStand", &where->transform());
            // The offset is local to the place, so the stand moves and turns with it.
            stand->transform().SetLocalPosition({0.f, 1.2f, 0.f});
            objective.SwitchPlayer = true;
            objective.PositionRef = &stand->transform();
        }
        level.All.push_back(std::move(objective));
        // Pushed even when empty, or later messages would slip onto the wrong objective.
        binding->messages.push_back(entry.message);
    }
}
