/*
 * Turns the level JSON into a Table and refuses it unless every rule holds. Load fetches the
 * document and Read checks the environments, then uses a RowReader for each row, which validates
 * one level on its own. Once all lists have their full length, Read compares rows with each other:
 * levels that share a template, and levels that share a mission block. The first broken rule
 * throws ContentError, so a caller gets a complete table or none, and later code can index rows
 * and places without checking again.
 */
#include "level/HuntLevelTable.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "engine/content/Content.hpp"
#include "engine/core/ReadContext.hpp"
#include "level/Game_Controller_KT1.hpp"

namespace huntlevels {

using json = nlohmann::json;

// These strings are also the keys Read looks up in the document, so changing one changes the file
// format as well as the messages.
const char* Name(Environment env) {
    switch (env) {
        case Environment::Snow:
            return "Snow";
        case Environment::Desert:
            return "Desert";
        default:
            return "Forest";
    }
}

// Read demands exactly this many rows, so raising a number requires new rows in the table.
int LevelCount(Environment env) {
    return env == Environment::Forest ? 60 : 15;
}

Environment Current() {
    if (Game_Controller_KT1::Snow) return Environment::Snow;
    if (Game_Controller_KT1::Desert) return Environment::Desert;
    return Environment::Forest;
}

// Counts animals, not species: 3 Stags and 2 Bears give 5.
int Row::AnimalCount() const {
    int n = 0;
    for (const Herd& h : animals) n += h.count;
    return n;
}

// The comparison is made in signed int, so -1 is caught before the cast to size_t could turn it
// into a huge index. Snow level 15 fails, as its last is 14.
const Row& Table::At(Environment env, int level) const {
    const auto& r = of(env);
    if (level < 0 || level >= static_cast<int>(r.size()))
        throw engine::ContentError(fmt::format("{}: {} {}: no such level ({} has {} levels)", file,
                                               Name(env), level, Name(env), r.size()));
    return r[size_t(level)];
}

namespace {

// `level` is the row's position in the list, not what the row claims, so an error points to the
// right place even if the row's own number is wrong or absent. `file` is a reference, so a reader
// is meant for short use.
struct RowReader {
    const std::string& file;
    Environment env;
    int level;

    [[noreturn]] void Fail(const std::string& what) const {
        throw engine::ContentError(fmt::format("{}: {} {}: {}", file, Name(env), level, what));
    }
    // Asks only that the key exists; a null value passes, which is what lets \"StandredMaterial\"
    // be null yet never left out.
    const json& Need(const json& row, const char* key) const {
        auto it = row.find(key);
        if (it == row.end()) Fail(fmt::format("missing entry \"{}\"", key));
        return *it;
    }
    int Int(const json& row, const char* key, int least) const {
        const json& v = Need(row, key);
        if (!v.is_number_integer()) Fail(fmt::format("\"{}\" must be a whole number", key));
        // Read as long long and bounded before narrowing, so a number too big for int is refused
        // rather than cut. A value written as 3.0 is a float and fails the test above.
        const auto n = v.get<long long>();
        if (n < least || n > 100000)
            Fail(fmt::format("\"{}\" is {}, expected at least {}", key, n, least));
        return static_cast<int>(n);
    }
    std::string String(const json& row, const char* key) const {
        const json& v = Need(row, key);
        if (!v.is_string()) Fail(fmt::format("\"{}\" must be a string", key));
        return v.get<std::string>();
    }

    Row Read(const json& row) const {
        if (!row.is_object()) Fail("a row is an object");
        static const char* const kKeys[] = {
            "level",     "kills",          "TimeCount",        "animals",
            "block",     "DummyMaterials", "StandredMaterial", "story",
            "objectives"};
        // Unknown keys are errors, so a misspelt optional entry such as \"objective\" cannot be
        // silently ignored. Keys starting with // are let through as notes.
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (it.key().starts_with("//")) continue;
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
                Fail(fmt::format("unknown entry \"{}\"", it.key()));
        }
        Row r;
        r.level = Int(row, "level", 0);
        // Position and number must agree, so a missing, doubled or swapped row is caught where the
        // order first breaks: a row saying 7 in position 6 fails.
        if (r.level != level)
            Fail(fmt::format("the row says level {}; rows go in level order", r.level));
        r.kills = Int(row, "kills", 1);
        const json& time = Need(row, "TimeCount");
        // The type is tested first, because get on a non-number would throw the JSON library's own
        // error without the level's name. The limit must be above 0 and at most 36000.
        if (!time.is_number() || time.get<double>() <= 0 || time.get<double>() > 36000)
            Fail("\"TimeCount\" must be a number of seconds above 0");
        r.TimeCount = time.get<float>();
        r.animals = Herds(Need(row, "animals"), "", "the level's");
        // The total is written twice in the table on purpose of this check: 3 Stags and 2 Bears
        // need \"kills\" 5, so changing one without the other fails.
        if (r.kills != r.AnimalCount())
            Fail(fmt::format("\"kills\" is {} but the level has {} animals", r.kills,
                             r.AnimalCount()));
        // Levels 15 to 44 may name any block from 0 to 14, but a mission level must name its own:
        // 47 has to say 2. Below 15 the entry is refused and block keeps its default of -1.
        if (level >= 15) {
            r.block = Int(row, "block", 0);
            if (r.block >= kMissionBlocks)
                Fail(fmt::format("\"block\" is {}; the mission blocks are 0 to {}", r.block,
                                 kMissionBlocks - 1));
            if (level >= kFirstMissionLevel && r.block != level - kFirstMissionLevel)
                Fail(fmt::format("\"block\" is {}; a mission level uses its own block {}", r.block,
                                 level - kFirstMissionLevel));
        } else if (row.contains("block")) {
            Fail("\"block\" is only for levels 15 and up");
        }
        r.DummyMaterials = String(row, "DummyMaterials");
        r.StandredMaterial = Need(row, "StandredMaterial");
        if (!r.StandredMaterial.is_string() && !r.StandredMaterial.is_null())
            Fail("\"StandredMaterial\" must be a material name or null");
        r.story = String(row, "story");
        // Must come after the animals are read, since the objectives are compared with them.
        if (row.contains("objectives")) ReadObjectives(row["objectives"], r);
        return r;
    }

    // The species and counts of a row or of a kill objective; `prefix` leads its messages
    // ("objective 2: "), `whose` names whose species they are.
    std::vector<Herd> Herds(const json& animals, const std::string& prefix,
                            const char* whose) const {
        if (!animals.is_array() || animals.empty())
            Fail(fmt::format("{}\"animals\" must list {} species: [[\"Stag\", 1], ...]", prefix,
                             whose));
        std::vector<Herd> out;
        for (size_t i = 0; i < animals.size(); ++i) {
            const json& h = animals[i];
            // The shape and types are tested before get is called, left to right, so h[0] is
            // touched only once the entry is known to be a pair. Counts run from 1 to 100.
            if (!h.is_array() || h.size() != 2 || !h[0].is_string() || !h[1].is_number_integer() ||
                h[1].get<long long>() < 1 || h[1].get<long long>() > 100)
                Fail(fmt::format("{}\"animals\" entry {} must be [species, count of 1 or more]",
                                 prefix, i));
            out.push_back({h[0].get<std::string>(), h[1].get<int>()});
        }
        return out;
    }

    void ReadObjectives(const json& list, Row& r) const {
        // Level 45 is refused too: the level controller spawns its animals, not a mission block.
        if (level <= kFirstMissionLevel)
            Fail(fmt::format("\"objectives\" are only for the mission levels {} to {}",
                             kFirstMissionLevel + 1, kFirstMissionLevel + kMissionBlocks - 1));
        if (!list.is_array() || list.empty())
            Fail("\"objectives\" must be a list of the level's objectives in play order");
        // Sums kills per species over all objectives, so the final comparison ignores order and
        // how a herd is split up.
        std::map<std::string, int> killed;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = fmt::format("objective {}", i);
            const json& o = list[i];
            if (!o.is_object()) Fail(fmt::format("{}: an objective is an object", where));
            for (auto it = o.begin(); it != o.end(); ++it)
                if (it.key() != "type" && it.key() != "at" && it.key() != "animals" &&
                    it.key() != "message" && !it.key().starts_with("//"))
                    Fail(fmt::format("{}: unknown entry \"{}\"", where, it.key()));
            ObjectiveRow obj;
            const auto type = o.find("type");
            // The end test must stay first, as the later ones dereference the iterator.
            if (type == o.end() || !type->is_string() ||
                (*type != "Secure" && *type != "Kill" && *type != "Rescue"))
                Fail(fmt::format("{}: \"type\" must be \"Secure\", \"Kill\" or \"Rescue\"", where));
            obj.type = type->get<std::string>();
            const auto at = o.find("at");
            if (obj.type == "Kill") {
                if (!o.contains("animals"))
                    Fail(fmt::format("{}: missing entry \"animals\"", where));
                obj.animals = Herds(o["animals"], where + ": ", "the objective's");
                int count = 0;
                for (const Herd& h : obj.animals) {
                    count += h.count;
                    killed[h.species] += h.count;
                }
                // ApplyObjectives walks this list with a running index and no bounds check, so its
                // length must equal the animal count: 2 Stags and 1 Bear need three names, repeats
                // allowed.
                if (at == o.end() || !at->is_array() || int(at->size()) != count ||
                    !std::all_of(at->begin(), at->end(),
                                 [](const json& p) { return p.is_string(); }))
                    Fail(fmt::format("{}: \"at\" must name one spawn point per animal ({})", where,
                                     count));
                for (const json& p : *at) obj.at.push_back(p.get<std::string>());
            } else {
                if (o.contains("animals"))
                    Fail(fmt::format("{}: only a kill objective has \"animals\"", where));
                if (at == o.end() || !at->is_string())
                    Fail(fmt::format("{}: \"at\" must name the spawn point of the place", where));
                // A single place is stored as a list of one, so both kinds of objective keep their
                // places in the same field.
                obj.at.push_back(at->get<std::string>());
            }
            if (const auto m = o.find("message"); m != o.end()) {
                if (!m->is_string()) Fail(fmt::format("{}: \"message\" must be a string", where));
                obj.message = m->get<std::string>();
            }
            r.objectives.push_back(std::move(obj));
        }
        std::map<std::string, int> animals;
        for (const Herd& h : r.animals) animals[h.species] += h.count;
        // For 2 Stags and 1 Bear, one objective with a Stag and another with a Stag and the Bear
        // pass. Objectives without any kill fail, since a row's animals are never empty.
        if (killed != animals)
            Fail("the kill objectives' animals must be the level's \"animals\", each once");
    }
};

// Order matters here, unlike in the objectives check: Stag then Bear differs from Bear then Stag,
// even with equal counts.
bool SameAnimals(const Row& a, const Row& b) {
    if (a.animals.size() != b.animals.size()) return false;
    for (size_t i = 0; i < a.animals.size(); ++i)
        if (a.animals[i].species != b.animals[i].species ||
            a.animals[i].count != b.animals[i].count)
            return false;
    return true;
}

}  // namespace

Table Read(const json& doc, const std::string& file) {
    if (!doc.is_object())
        throw engine::ContentError(file + ": /: expected an object of environments");
    Table t;
    t.file = file;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!it.key().starts_with("//") && it.key() != "Forest" && it.key() != "Snow" &&
            it.key() != "Desert")
            throw engine::ContentError(file + ": /" + it.key() + ": unknown environment");
    for (Environment env : {Environment::Forest, Environment::Snow, Environment::Desert}) {
        auto it = doc.find(Name(env));
        if (it == doc.end() || !it->is_array())
            throw engine::ContentError(
                fmt::format("{}: /{}: missing list of levels", file, Name(env)));
        const int want = LevelCount(env);
        // Rows beyond the expected number are not read, and a faulty row is reported before a
        // wrong row count.
        for (size_t i = 0; i < it->size() && int(i) < want; ++i)
            t.rows[int(env)].push_back(RowReader{file, env, int(i)}.Read((*it)[i]));
        // The level named is the first one missing or in excess: 58 Forest rows name level 58, and
        // 62 name level 60.
        if (static_cast<int>(it->size()) != want)
            throw engine::ContentError(
                fmt::format("{}: {} {}: {} has {} levels, the table lists {}", file, Name(env),
                            std::min<int>(int(it->size()), want), Name(env), want, it->size()));
    }
    // Levels 13 and 14 spawn copies of the templates of levels 0 and 1: one species, the same.
    for (Environment env : {Environment::Forest, Environment::Snow, Environment::Desert}) {
        const auto& rows = t.rows[int(env)];
        for (int level : {13, 14}) {
            // Indexing is sound because the length check above guarantees at least 15 rows. Only
            // the species must match; the counts of levels 13 and 0 may differ.
            const Row& r = rows[size_t(level)];
            const Row& source = rows[size_t(level - 13)];
            if (r.animals.size() != 1 || source.animals.size() != 1 ||
                r.animals[0].species != source.animals[0].species)
                RowReader{file, env, level}.Fail(fmt::format(
                    "\"animals\" must be one species, that of level {} (its template serves both)",
                    level - 13));
        }
    }
    // A level from 15 on takes its target count from a mission block: the block must hold
    // the same animals, or the level would spawn a count its briefing does not name.
    const auto& forest = t.rows[int(Environment::Forest)];
    for (const Row& r : forest) {
        if (r.level < 15) continue;
        // The block number is at most 14, so the index stays within 59. Level 20 with block 3 is
        // compared with level 48, while a mission level is compared with itself and passes.
        const Row& block = forest[size_t(kFirstMissionLevel + r.block)];
        if (!SameAnimals(r, block))
            RowReader{file, Environment::Forest, r.level}.Fail(fmt::format(
                "\"animals\" differ from those of its block {} (level {})", r.block, block.level));
    }
    return t;
}

// The path given also serves as the file name in every error.
Table Load(const std::string& relative) {
    return Read(engine::Content::ReadJson(relative), relative);
}

}  // namespace huntlevels
