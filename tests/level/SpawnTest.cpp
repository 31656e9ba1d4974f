// The free-spot search and the target rosters on their own: a full set of spawn points is
// answered at once (no endless search), a taken pick spills upwards, the first levels keep to
// the first four points, and roster copies take their species in order.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "level/SpawnPoints.hpp"
#include "level/TargetRoster.hpp"

namespace {

TEST(SpawnSearch, AFullSetIsAnsweredAtOnce) {
    std::vector<int> taken(6, 1);
    EXPECT_EQ(spawnpoints::TakeFree(taken, 6), -1);
    std::vector<int> none;
    EXPECT_EQ(spawnpoints::TakeFree(none, 4), -1);
}

TEST(SpawnSearch, APickOnATakenPointSpillsUpwardsPastTheRange) {
    // Points 0..3 taken, 4 and 5 free: a pick among the first four always scans on to 4.
    engine::Random::InitState(3);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> taken = {1, 1, 1, 1, 0, 0};
        EXPECT_EQ(spawnpoints::TakeFree(taken, 4), 4);
    }
}

TEST(SpawnSearch, TheFirstLevelsKeepToTheFirstFourPointsWhileTheyAreFree) {
    engine::Random::InitState(11);
    std::set<int> used;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> taken(6, 0);
        const int p = spawnpoints::TakeFree(taken, 4);
        EXPECT_LT(p, 4);
        used.insert(p);
        EXPECT_EQ(taken[size_t(p)], 1);
    }
    EXPECT_EQ(used.size(), 4u);  // each of the four is picked
}

TEST(SpawnSearch, EveryPointIsTakenOnceBeforeTheSetIsFull) {
    engine::Random::InitState(5);
    std::vector<int> taken(48, 0);
    std::set<int> got;
    for (int i = 0; i < 48; ++i) got.insert(spawnpoints::TakeFree(taken, 48));
    EXPECT_EQ(got.size(), 48u);
    EXPECT_EQ(spawnpoints::TakeFree(taken, 48), -1);
}

TEST(Roster, CopiesTakeTheSpeciesInOrderAndTheLastRepeats) {
    engine::Engine engine;
    TargetRoster* roster = engine.CreateGameObject("Level 19")->AddComponent<TargetRoster>();
    engine::GameObject* lion = engine.CreateGameObject("Lion");
    engine::GameObject* stag = engine.CreateGameObject("Stag");
    roster->Kinds = {lion, stag};
    roster->Counts = {2, 1};
    const int want[] = {0, 0, 1, 1, 1};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(roster->KindFor(k), want[k]) << k;
    EXPECT_EQ(roster->KindFor(-1), -1);
    roster->Kinds.clear();
    roster->Counts.clear();
    EXPECT_EQ(roster->KindFor(0), -1);
    EXPECT_EQ(roster->Fill(0), nullptr);  // an empty roster stays empty
}

}  // namespace
