// A mission level played by its objectives in the real hunt scene (Forest 47: secure the ridge,
// two foxes, free the calf, the camp's three beasts), and the objective data that cannot be
// played, refused at load with one line naming the level and the entry.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "engine/content/Content.hpp"
#include "engine/core/ReadContext.hpp"
#include "engine/ui/Text.hpp"
#include "level/HuntLevelData.hpp"
#include "level/MissionObjectives.hpp"
#include "level/ObjectiveHandler.hpp"
#include "level/Timer.hpp"
#include "shooting/bulletRayHit.hpp"
#include "targets/Change_Health_Bar.hpp"
#include "targets/DamageManager.hpp"
#include "tests/level/HuntSceneFixture.hpp"

namespace {

using huntlevels::Environment;
using leveltest::HuntScene;

// The helpers look objects up afresh on each call, because the objectives bring things in and take
// them away while the level runs. Nothing found before a fade should be kept for use after it.
class MissionLevel : public HuntScene {
  protected:
    // Null when the scene has no handler. Message() uses the result unchecked, so it may be called
    // only after a level with a handler has loaded.
    ObjectiveHandler* Handler() { return ObjectiveHandler::instance.get(); }
    std::string Kills() {
        return Find("Objectives/Canvas/Kills")->GetComponent<engine::ui::Text>()->text;
    }
    std::string Message() { return Handler()->lastcheckpointtext->text; }
    // The hunter stands on the spawn point (on the ground plan).
    bool HunterAt(const char* point) {
        const engine::Vector3 a = Find("Player")->transform().position();
        const engine::Vector3 b =
            Find((std::string("HuntWorld/SpawnPoints/") + point).c_str())->transform().position();
        // Height is left out, so the ground's slope and the hunter's standing height do not
        // matter. Offsets of 0.3 and 0.3 give 0.42 and pass; 0.4 and 0.4 give 0.57 and fail.
        return std::hypot(a.x - b.x, a.z - b.z) < 0.5f;
    }
    // A body shot's kill, as this level asks (the zone flag is the bullet's).
    void KillEveryAnimal() {
        // No bullet flies here, so the static zone flag is set by hand, and before the damage that
        // is judged by it.
        bulletRayHit::Body_s = true;
        for (DamageManager* animal : engine::FindObjectsOfType<DamageManager>())
            if (!animal->isDead) animal->ApplyDamage(500, {}, 40.f, 0);
    }
};

TEST_F(MissionLevel, Forest47AdvancesThroughItsObjectivesAndIsWon) {
    Load(Environment::Forest, 47);
    ASSERT_EQ(loadFailure_, "");
    ObjectiveHandler* h = Handler();
    ASSERT_NE(h, nullptr);
    // The list is indexed by level number, so entry 47 belongs to this level: secure, kill,
    // rescue, kill.
    ASSERT_EQ(h->AllObjectives.at(47).All.size(), 4u);
    EXPECT_EQ(engine::FindObjectsOfType<DamageManager>().size(), 0u)
        << "the animals come with their objectives, not with the mission block";
    // Taken before the mission starts, to compare with the time after the first objective has
    // begun.
    const float levelTime = Timer::timemanager->time;

    hud_->OnObjectiveOk();
    Frames(10);
    EXPECT_TRUE(h->Started);
    EXPECT_EQ(h->Progress, 0);
    ASSERT_NE(h->Player.get(), nullptr);
    EXPECT_TRUE(HunterAt("Spawn32")) << "taken to the ridge";
    EXPECT_NE(engine::GameObject::Find("ObjectivePost(Clone)"), nullptr);
    EXPECT_EQ(Message(), "Secure the ridge above the meadow");
    EXPECT_TRUE(Active("Objectives/Canvas/Message"));
    // The total covers the whole level, two foxes and three beasts, though no kill objective is
    // running yet.
    EXPECT_EQ(Kills(), "0/5");
    EXPECT_NEAR(Timer::timemanager->time, levelTime, 1.f) << "a secure objective keeps the time";

    // Progress moves on as soon as the ridge is held, while the next objective's animals arrive
    // later, during the fade. That is why Progress is checked here and the foxes only after the
    // next wait.
    Seconds(3.2f);  // held: the fade starts, the foxes come in behind it
    EXPECT_EQ(h->Progress, 1);
    EXPECT_TRUE(h->fading);
    // The fade takes about two seconds, one to darken and one to clear, so 2.2 sees it through.
    Seconds(2.2f);
    EXPECT_FALSE(h->fading);
    EXPECT_FALSE(Active("Objectives/Canvas/Fade"));
    EXPECT_EQ(engine::GameObject::Find("ObjectivePost(Clone)"), nullptr) << "the post goes";
    EXPECT_EQ(engine::FindObjectsOfType<DamageManager>().size(), 2u);
    // Enemies belongs to the current objective, so it is 2 here while the counter's total stays 5.
    EXPECT_EQ(h->Enemies, 2);
    EXPECT_EQ(Message(), "Two foxes raid the meadow: bring them down");

    KillEveryAnimal();
    Frames(2);
    EXPECT_EQ(Kills(), "2/5");
    // Progress counts finished objectives and is also the index of the current one: 2 is now the
    // rescue.
    EXPECT_EQ(h->Progress, 2) << "the last fox ends the kill objective";
    // Just past the dark middle of the fade, when the hunter has been moved and the captive placed
    // but the screen is not yet clear.
    Seconds(1.1f);
    EXPECT_TRUE(HunterAt("Spawn18")) << "taken to the calf";
    EXPECT_NE(engine::GameObject::Find("Captive(Clone)"), nullptr);
    Seconds(2.5f);
    EXPECT_EQ(h->Progress, 3) << "the calf is freed";
    Seconds(2.2f);
    // Three and not five: the foxes shot earlier must no longer be found.
    EXPECT_EQ(engine::FindObjectsOfType<DamageManager>().size(), 3u);
    EXPECT_EQ(Message(), "The camp's beasts are loose: hunt them down");
    EXPECT_FALSE(Active("HUD/Canvas/SuccessPanel"));

    KillEveryAnimal();
    Frames(2);
    EXPECT_EQ(Kills(), "5/5");
    // Equal to the number of objectives, so there is no next entry to fade to.
    EXPECT_EQ(h->Progress, 4) << "every objective done";
    EXPECT_FALSE(h->fading) << "nothing follows the last";
    Seconds(3.5f);
    // Either panel will do, so the test does not depend on how long the first one stays up.
    EXPECT_TRUE(Active("HUD/Canvas/GoodJobPanel") || Active("HUD/Canvas/SuccessPanel"));
    EXPECT_FALSE(Active("HUD/Canvas/FailedPanel"));
}

TEST_F(MissionLevel, LevelsWithoutObjectivesLeaveTheHandlerIdle) {
    Load(Environment::Forest, 48);
    hud_->OnObjectiveOk();
    Frames(10);
    EXPECT_FALSE(Handler()->Started);
    EXPECT_FALSE(Active("Objectives/Canvas/Kills"));
    // The opposite of level 47, where no animal stood in the scene before its objective began.
    EXPECT_EQ(engine::FindObjectsOfType<DamageManager>().size(), 6u) << "the block spawns them";
}

// Objective data that cannot be played: the table's own rules (read) and the scene's (applied).
TEST_F(MissionLevel, BadObjectiveDataFailsTheLoadWithOneLineNamingTheLevelAndEntry) {
    Load(Environment::Forest, 47);
    auto* data = Find("LevelController")->GetComponent<HuntLevelData>();
    ASSERT_NE(data, nullptr);
    const nlohmann::json doc = [] {
        std::ifstream in(engine::Content::Root() / "levels/hunt.json");
        return nlohmann::json::parse(in);
    }();
    struct Case {
        const char* what;
        std::function<void(nlohmann::json& row)> edit;
        const char* line;
    };
    // Each edit spoils one thing in a sound row. Erasing the second place leaves one for two
    // foxes; asking for three foxes leaves two places for three, hence the "(3)", and this is
    // reported before the totals are compared. Without objective 3 the kills cover two of the
    // level's five animals.
    const Case read[] = {
        {"a list that is no list", [](auto& r) { r["objectives"] = "Secure"; },
         "levels/hunt.json: Forest 47: \"objectives\" must be a list of the level's objectives "
         "in play order"},
        {"an empty list", [](auto& r) { r["objectives"] = nlohmann::json::array(); },
         "levels/hunt.json: Forest 47: \"objectives\" must be a list of the level's objectives "
         "in play order"},
        {"an unknown type", [](auto& r) { r["objectives"][1]["type"] = "Escort"; },
         "levels/hunt.json: Forest 47: objective 1: \"type\" must be \"Secure\", \"Kill\" or "
         "\"Rescue\""},
        {"a place per animal missing", [](auto& r) { r["objectives"][1]["at"].erase(1); },
         "levels/hunt.json: Forest 47: objective 1: \"at\" must name one spawn point per animal "
         "(2)"},
        {"kills that are not the level's animals",
         [](auto& r) { r["objectives"][1]["animals"][0][1] = 3; },
         "levels/hunt.json: Forest 47: objective 1: \"at\" must name one spawn point per animal "
         "(3)"},
        {"an objective list without its kill", [](auto& r) { r["objectives"].erase(3); },
         "levels/hunt.json: Forest 47: the kill objectives' animals must be the level's "
         "\"animals\", each once"},
    };
    for (const Case& c : read) {
        // A fresh copy for each case, so one edit never carries over into the next.
        nlohmann::json broken = doc;
        c.edit(broken["Forest"][47]);
        try {
            huntlevels::Read(broken, "levels/hunt.json");
            // Does not end the test, so the remaining cases still run after one is wrongly
            // accepted.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.line) << c.what;
        }
    }

    // The scene's side: a place it lacks, an animal that fights back without its bar, no
    // handler.
    struct SceneCase {
        const char* what;
        // The first case edits the table it is given; the other two ignore it and change the
        // loaded prefab or the scene's component.
        std::function<void(huntlevels::Table&)> edit;
        const char* line;
    };
    engine::GameObject* wolf = engine::Content::Prefab("WolfTerritorial");
    auto* wolfBar = wolf->GetComponent<Change_Health_Bar>();
    ASSERT_NE(wolfBar, nullptr);
    // Kept because the cases below change the shared prefab and the live scene component, not
    // copies of them.
    const auto bar = wolfBar->Healthbar;
    const engine::Ref<engine::GameObject> objectives = data->Objectives;
    const SceneCase scene[] = {
        {"a place the ground lacks", [](auto& t) { t.rows[0][47].objectives[2].at[0] = "Spawn99"; },
         "levels/hunt.json: Forest 47: \"objectives\" entry 2: no spawn point \"Spawn99\" under "
         "\"MissionSpawnPoints\""},
        {"an attacker without its health bar", [&](auto&) { wolfBar->Healthbar = nullptr; },
         "levels/hunt.json: Forest 47: \"objectives\" entry 3: \"WolfTerritorial\" fights back "
         "but has no health bar"},
        {"no objective handler", [&](auto&) { data->Objectives = nullptr; },
         "levels/hunt.json: Forest 47: the level has \"objectives\" but the scene's HuntLevelData "
         "has no \"Objectives\" with an ObjectiveHandler and its MissionObjectives"},
    };
    for (const SceneCase& c : scene) {
        // Loaded anew each time, so "Spawn99" is gone when the later cases run.
        huntlevels::Table table = huntlevels::Load();
        c.edit(table);
        try {
            data->Apply(table);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.line) << c.what;
        }
        // Placed after the try block so that it runs whether or not Apply threw. Otherwise the
        // last case would carry two faults and could report the wolf's line.
        wolfBar->Healthbar = bar;
        data->Objectives = objectives;
    }
}

}  // namespace
