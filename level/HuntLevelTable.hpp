#pragma once
// The hunt's level table (content/levels/hunt.json): one row per level of each environment,
// read and checked in one go. A row that breaks a rule fails the read with one line naming the
// file, the environment, the level and the entry.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace huntlevels {

enum class Environment { Forest = 0, Snow = 1, Desert = 2 };
const char* Name(Environment env);
// Levels per environment: 60 in the Forest, 15 in Snow and in the Desert.
int LevelCount(Environment env);
// The environment the menus chose. The flags are not exclusive: Snow wins over Desert and
// Desert over Forest, as they do when the scene is dressed.
Environment Current();

// First level index of the mission blocks (levels 45..59 of the Forest).
inline constexpr int kFirstMissionLevel = 45;
inline constexpr int kMissionBlocks = 15;

struct Herd {
    std::string species;  // an animal prefab
    int count = 0;
};

// One objective of an objective-driven mission level, in play order. Secure: the hunter is taken
// to the place and holds it; Rescue: he is taken to the captive there and frees it; Kill: the
// animals come in at their places and must all die. The message is shown as it begins.
struct ObjectiveRow {
    std::string type;             // "Secure", "Kill" or "Rescue"
    std::vector<std::string> at;  // spawn points by name: one place, or one per animal
    std::vector<Herd> animals;    // Kill only
    std::string message;
};

struct Row {
    int level = 0;
    int kills = 0;        // the kill target: the number of animals
    float TimeCount = 0;  // seconds
    std::vector<Herd> animals;
    int block = -1;  // mission block holding the target count (levels 15 and up)
    std::string DummyMaterials;
    nlohmann::json StandredMaterial;  // a material name, or null for the animals' own skins
    std::string story;
    // Mission levels after 45 only: when set, the level's animals come in objective by
    // objective (the kill objectives together hold exactly the row's animals).
    std::vector<ObjectiveRow> objectives;

    int AnimalCount() const;
};

struct Table {
    std::string file;
    std::vector<Row> rows[3];  // by Environment
    const std::vector<Row>& of(Environment env) const { return rows[int(env)]; }
    // The row of a level, or a ContentError naming the level.
    const Row& At(Environment env, int level) const;
};

// Checks and reads a parsed table; throws engine::ContentError.
Table Read(const nlohmann::json& doc, const std::string& file);
// Reads the table from content.
Table Load(const std::string& relative = "levels/hunt.json");

}  // namespace huntlevels
