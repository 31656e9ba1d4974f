// The game's statics by name: each name reaches its own variable (a script that sets
// "LevelSelection_KT1.AnimalName" must not change LevelSelection1_KT1's), and every one can be
// written and read back.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Statics.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "menus/LevelSelection_KT1.hpp"
#include "shooting/bulletRayHit.hpp"
#include "state/GameStatics.hpp"
#include "state/GlobalScripts.hpp"
#include "state/StaticsTable.hpp"
#include "targets/DamageManager.hpp"

using engine::StaticKind;
using engine::Statics;
using json = nlohmann::json;

// Each case writes through the table's entry but checks the C++ variable itself, not the entry's
// getter. A name wired to the wrong variable would still agree with its own getter, so only the
// direct look finds it.
TEST(StaticsTable, EachNameReachesItsOwnVariable) {
    RegisterGameStatics();
    ResetGameStatics();
    struct Case {
        const char* name;
        json value;
        std::function<bool()> landed;
    };
    const Case cases[] = {
        {"GlobalScripts.CurrLevelIndex", 7, [] { return GlobalScripts::CurrLevelIndex == 7; }},
        {"GlobalScripts.gameState", 1,
         [] { return GlobalScripts::gameState == GlobalScripts::GameState::GamePlaying; }},
        {"GlobalScripts.damage_player", 2.5, [] { return GlobalScripts::damage_player == 2.5f; }},
        {"Game_Controller_KT1.challenge", true, [] { return Game_Controller_KT1::challenge; }},
        {"Game_Controller_KT1.Snow", true, [] { return Game_Controller_KT1::Snow; }},
        {"LevelSelection_KT1.AnimalName", "Lion",
         [] {
             // Both classes have an AnimalName, so the second half matters: a write that reached
             // the other class as well would pass the first half alone.
             return LevelSelection_KT1::AnimalName == "Lion" &&
                    LevelSelection1_KT1::AnimalName.empty();
         }},
        {"LevelSelection1_KT1.mod", 1, [] { return LevelSelection1_KT1::mod == 1; }},
        {"DamageManager.KilledAnimal", 3, [] { return DamageManager::KilledAnimal == 3; }},
        {"bulletRayHit.lung_s", true,
         [] { return bulletRayHit::lung_s && !bulletRayHit::Heart_s; }},
    };
    for (const Case& c : cases) {
        const engine::StaticEntry* e = Statics::Find(c.name);
        // These two stop the test instead of going on, because the lines below dereference e and
        // call its setter.
        ASSERT_NE(e, nullptr) << c.name;
        ASSERT_TRUE(e->set) << c.name;
        // Fits answers with an empty string when the value suits the entry's kind.
        EXPECT_EQ(Statics::Fits(e->kind, c.value), "") << c.name;
        e->set(c.value);
        EXPECT_TRUE(c.landed()) << c.name;
    }
    ResetGameStatics();
}

// Where it can, the new value is built from the current one so that it must differ; a setter that
// did nothing would then fail the comparison.
TEST(StaticsTable, EveryGameStaticWritesAndReadsBack) {
    RegisterGameStatics();
    int checked = 0;
    for (const std::string& name : Statics::Names()) {
        const engine::StaticEntry* e = Statics::Find(name);
        // An entry without a setter has nothing to write.
        if (!e->set || name.starts_with("Test.")) continue;
        json v;
        switch (e->kind) {
            case StaticKind::Bool:
                v = !e->get().get<bool>();
                break;
            case StaticKind::Int:
                v = e->get().get<int>() + 1;
                break;
            case StaticKind::Float:
                // A half is exact in binary, so 100 becomes 100.5 even after passing through a
                // float and the exact comparison holds. Adding 0.1 would not survive that.
                v = e->get().get<double>() + 0.5;
                break;
            case StaticKind::String:
                v = e->get().get<std::string>() + "x";
                break;
            case StaticKind::Color:
                v = json::array({1, 2, 3, 4});
                break;
        }
        e->set(v);
        EXPECT_EQ(e->get(), v) << name;
        ++checked;
    }
    // Without this, a table with no writable game entries would pass with nothing compared.
    EXPECT_GT(checked, 0);
    // The variables outlive the test, so the altered values must not reach the next one in the
    // same process.
    ResetGameStatics();
}
