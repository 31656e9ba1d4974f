// Every level of the table in the real scene: it loads, spawns exactly the animals its
// briefing names, at spawn points (or with its kill objectives), and its kill target is their
// number; the clock gets the level's time. And the table's own rules: a broken row fails with
// one line naming the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/ReadContext.hpp"
#include "level/HuntLevelData.hpp"
#include "level/ObjectiveHandler.hpp"
#include "level/Timer.hpp"
#include "targets/DamageManager.hpp"
#include "tests/level/HuntSceneFixture.hpp"

namespace {

using huntlevels::Environment;
using leveltest::HuntScene;

struct LevelCase {
    Environment env;
    int level;
};

// Called while gtest registers the tests, before a fixture has set the content root, so the
// numbers come from LevelCount and not from the table file. Levels count from 0.
std::vector<LevelCase> AllLevels() {
    std::vector<LevelCase> out;
    for (Environment env : {Environment::Forest, Environment::Snow, Environment::Desert})
        for (int l = 0; l < huntlevels::LevelCount(env); ++l) out.push_back({env, l});
    return out;
}

// Strips the suffix as often as it occurs, since a copy of a copy carries it twice:
// "Stag(Clone)(Clone)" becomes "Stag". A name that is nothing but the suffix is kept, so the
// result is not emptied.
std::string Species(const engine::GameObject& animal) {
    std::string n = animal.name;
    const std::string clone = "(Clone)";
    while (n.size() > clone.size() && n.ends_with(clone)) n.resize(n.size() - clone.size());
    return n;
}

class EveryLevel : public HuntScene, public ::testing::WithParamInterface<LevelCase> {};

// Compares the row as read from the table with what the scene made of it. The table is read
// separately here, so the expected values do not pass through the scene's own components.
TEST_P(EveryLevel, SpawnsItsBriefingsAnimalsAndTheKillTargetIsTheirNumber) {
    const auto [env, level] = GetParam();
    const huntlevels::Table table = huntlevels::Load();
    const huntlevels::Row& row = table.At(env, level);
    Load(env, level);

    std::map<std::string, int> want;
    // Counts are added up, so a species listed twice in a row is still compared by its total.
    for (const auto& herd : row.animals) want[herd.species] += herd.count;
    std::map<std::string, int> got;
    std::vector<engine::Vector3> spawnSpots;
    // The children's world positions are collected first; each animal must then stand within 0.01
    // of one of them.
    for (engine::Transform* p : Find("HuntWorld/SpawnPoints")->transform().children())
        spawnSpots.push_back(p->position());
    for (DamageManager* animal : engine::FindObjectsOfType<DamageManager>()) {
        ++got[Species(animal->gameObject())];
        EXPECT_GT(animal->hp, 0);
        const engine::Vector3 at = animal->transform().position();
        const bool onSpot = std::any_of(spawnSpots.begin(), spawnSpots.end(), [&](auto s) {
            return engine::Vec3::Distance(s, at) < 0.01f;
        });
        EXPECT_TRUE(onSpot) << Species(animal->gameObject()) << " stands off every spawn point";
    }
    if (!row.objectives.empty()) {
        // A level played by objectives brings its animals in with its kill objectives.
        EXPECT_TRUE(got.empty()) << "none stand there before their objective";
        // Nothing has spawned yet at such a level, so the count is taken from the data: one animal
        // for each associated object with a template in a Kill objective. Templates are not
        // copies, so their names need no stripping.
        const ObjectiveHandler* objectives = ObjectiveHandler::instance.get();
        ASSERT_NE(objectives, nullptr);
        ASSERT_GT(objectives->AllObjectives.size(), size_t(level));
        for (const Objective& o : objectives->AllObjectives[size_t(level)].All)
            for (const AssociatedObject& a : o.AsociatedObjects)
                if (o.type == ObjectiveTypes::Kill && a.Template) ++got[a.Template->name];
    }
    // Comparing whole maps catches a missing species, an extra one and a wrong count alike.
    EXPECT_EQ(got, want);

    ASSERT_GT(hud_->kills.size(), size_t(level));
    // The HUD's target is checked against the sum of the herds, and the controller's total further
    // down against the row's own "kills" entry.
    EXPECT_EQ(hud_->kills[size_t(level)], row.AnimalCount());
    EXPECT_EQ(hud_->story, row.story);
    ASSERT_NE(Timer::timemanager.get(), nullptr);
    // The clock must still show its full time after the frames that Load has run, so the countdown
    // may not start by itself.
    EXPECT_FLOAT_EQ(Timer::timemanager->time, row.TimeCount);
    EXPECT_EQ(levels_->Total_TargetCount, row.kills);
    EXPECT_TRUE(loadFailure_.empty()) << loadFailure_;
}

// The names read like "Forest7"; environment and level together keep them unique, as gtest
// requires.
INSTANTIATE_TEST_SUITE_P(Hunt, EveryLevel, ::testing::ValuesIn(AllLevels()), [](const auto& info) {
    return std::string(huntlevels::Name(info.param.env)) + std::to_string(info.param.level);
});

// The table's rules, each broken in one row of the real table.
struct BrokenRow {
    const char* name;
    const char* env;
    int level;
    const char* key;
    nlohmann::json value;  // null: the key is removed
    const char* message;
};

class BrokenTable : public ::testing::TestWithParam<BrokenRow> {};

// No scene is needed: the table is changed in memory and handed to the reader, so the file itself
// stays as it is and each case starts from the real content.
TEST_P(BrokenTable, FailsWithOneLineNamingTheLevelAndTheEntry) {
    const BrokenRow& c = GetParam();
    // There is no scene fixture here to set the content root, so the test does it before reading.
    engine::Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
    nlohmann::json doc = engine::Content::ReadJson("levels/hunt.json");
    nlohmann::json& row = doc[c.env][size_t(c.level)];
    // A null value stands for removal, so a case cannot store a JSON null. Assigning replaces an
    // entry or, as with "TimeCont", adds one that the reader does not know.
    if (c.value.is_null())
        row.erase(c.key);
    else
        row[c.key] = c.value;
    try {
        huntlevels::Read(doc, "levels/hunt.json");
        FAIL() << "the broken table was read";
    } catch (const engine::ContentError& e) {
        // The whole text is compared, so changing the wording of a rule means changing its case
        // here too.
        EXPECT_STREQ(e.what(), c.message);
    }
}

// The species list is built with explicit arrays because nlohmann's plain braces would turn a list
// of pairs that start with a string into an object. In the kills case, 4 is set against the 3
// animals the level really has.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenTable,
    ::testing::Values(
        BrokenRow{"MissingTime", "Snow", 3, "TimeCount", nullptr,
                  "levels/hunt.json: Snow 3: missing entry \"TimeCount\""},
        BrokenRow{"MissingStandardLook", "Forest", 7, "StandredMaterial", nullptr,
                  "levels/hunt.json: Forest 7: missing entry \"StandredMaterial\""},
        BrokenRow{"KillsNotTheAnimals", "Desert", 12, "kills", 4,
                  "levels/hunt.json: Desert 12: \"kills\" is 4 but the level has 3 animals"},
        BrokenRow{"NoAnimals", "Forest", 0, "animals", nlohmann::json::array(),
                  "levels/hunt.json: Forest 0: \"animals\" must list the level's species: "
                  "[[\"Stag\", 1], ...]"},
        BrokenRow{"ZeroTime", "Forest", 35, "TimeCount", 0,
                  "levels/hunt.json: Forest 35: \"TimeCount\" must be a number of seconds above 0"},
        BrokenRow{"BlockWithOtherAnimals", "Forest", 19, "block", 3,
                  "levels/hunt.json: Forest 19: \"animals\" differ from those of its block 3 "
                  "(level 48)"},
        BrokenRow{"MissionInAnotherBlock", "Forest", 50, "block", 4,
                  "levels/hunt.json: Forest 50: \"block\" is 4; a mission level uses its own "
                  "block 5"},
        BrokenRow{"ThirteenNotTheStagsOfZero", "Snow", 13, "animals",
                  nlohmann::json::array({nlohmann::json::array({"Bear", 3})}),
                  "levels/hunt.json: Snow 13: \"animals\" must be one species, that of level 0 "
                  "(its template serves both)"},
        BrokenRow{"Typo", "Forest", 2, "TimeCont", 90,
                  "levels/hunt.json: Forest 2: unknown entry \"TimeCont\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelTableShape, AMissingLevelIsNamed) {
    engine::Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
    nlohmann::json doc = engine::Content::ReadJson("levels/hunt.json");
    // Index 14 is the last of Desert's 15 levels, so 14 remain and the first missing one is again
    // number 14.
    doc["Desert"].erase(14);
    // The inner catch checks the text and throws again; without the rethrow the outer check would
    // see no exception. If nothing is thrown at all, the outer check fails.
    EXPECT_THROW(
        {
            try {
                huntlevels::Read(doc, "levels/hunt.json");
            } catch (const engine::ContentError& e) {
                EXPECT_STREQ(
                    e.what(),
                    "levels/hunt.json: Desert 14: Desert has 15 levels, the table lists 14");
                throw;
            }
        },
        engine::ContentError);
}

// The scene's side of the invariants: a level with more targets than the ground has spawn
// points, or a level index past the table, fails at once with one line (no spawn search).
class SceneInvariants : public HuntScene {};

// A valid level is loaded first, because the check needs the real controller and its spawn points.
// The changed table then goes straight to Apply.
TEST_F(SceneInvariants, MoreTargetsThanSpawnPointsFailsNamingTheLevel) {
    Load(Environment::Snow, 3);
    huntlevels::Table table = huntlevels::Load();
    auto& row = table.rows[int(Environment::Snow)][3];
    // Animals and kills are raised together so that the row still agrees with itself and only the
    // 48 spawn points are too few for 60 targets.
    row.animals = {{"Elephant", 60}};
    row.kills = 60;
    auto* data = Find("LevelController")->GetComponent<HuntLevelData>();
    ASSERT_NE(data, nullptr);
    try {
        data->Apply(table);
        FAIL() << "a level with 60 targets was accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_STREQ(e.what(),
                     "levels/hunt.json: Snow 3: 60 targets but only 48 spawn points under the "
                     "level controller's \"Targets_Root\"");
    }
}

// Levels run from 0 to 14, so 15 is the first one past the end. With 0 frames the message must
// come from the load itself, not from a later update.
TEST_F(SceneInvariants, ALevelPastTheTableFailsTheLoad) {
    Load(Environment::Snow, 15, false, 0);
    EXPECT_EQ(loadFailure_, "levels/hunt.json: Snow 15: no such level (Snow has 15 levels)");
    Frames(3);  // and nothing hangs
    // The refused level must leave no animals behind, even after some frames.
    EXPECT_EQ(engine::FindObjectsOfType<DamageManager>().size(), 0u);
}

}  // namespace
