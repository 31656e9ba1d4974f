/*
 * Checks the state that outlives a scene: the game's static variables and the progress kept in
 * PlayerPrefs. Both are shared by the whole process, so the tests reset the statics or empty the
 * store before relying on them. Coins are changed through coins::Add, which stops at the limits of
 * int, and coins::Buy, which takes the price and grants the rifle as one action. The last test
 * repeats a purchase on a real database file, where a write can be made to fail.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "menus/LevelSelection1_KT1.hpp"
#include "shooting/bulletRayHit.hpp"
#include "state/Coins.hpp"
#include "state/GameStatics.hpp"
#include "state/GlobalScripts.hpp"
#include "state/PrefKeys.hpp"
#include "targets/DamageManager.hpp"
#include "tests/engine/prefs/PrefsTestFolder.hpp"

using engine::PlayerPrefs;

TEST(GameStatics, FreshValuesAndReset) {
    ResetGameStatics();
    EXPECT_EQ(GlobalScripts::LevelNo, -1);
    EXPECT_EQ(GlobalScripts::gameState, GlobalScripts::GameState::GameReady);
    // Pins the number behind the name, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(GlobalScripts::GameState::GamePlaying), 1);
    GlobalScripts::CurrLevelIndex = 7;
    Game_Controller_KT1::Snow = true;
    LevelSelection1_KT1::mod = 1;
    DamageManager::KilledAnimal = 3;
    bulletRayHit::lung_s = true;
    // Each variable above was moved off its default first, so this second call has to restore all
    // of them; one left out of the reset would keep its changed value.
    ResetGameStatics();
    EXPECT_EQ(GlobalScripts::CurrLevelIndex, 0);
    EXPECT_FALSE(Game_Controller_KT1::Snow);
    EXPECT_EQ(LevelSelection1_KT1::mod, 0);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_FALSE(bulletRayHit::lung_s);
}

TEST(SavedProgress, AbsentKeysReadAsDefaults) {
    PlayerPrefs::DeleteAll();
    // A reader cannot tell an absent key from a stored 0, so 0 has to be a sensible starting value
    // for each of these.
    for (const char* k : {keys::Coins, keys::Unlocked, keys::Unlocked1, keys::Unlocked2,
                          keys::Tutorial, keys::ModeOpen, keys::GDPRConsentAd, keys::Gun(5)})
        EXPECT_EQ(PlayerPrefs::GetInt(k), 0) << k;
    EXPECT_EQ(PlayerPrefs::GetString(keys::claimTime), "");
    EXPECT_STREQ(keys::Gun(9), "Gun9");
}

struct CoinCase {
    int balance;
    int amount;
    int expected;
};

class CoinArithmetic : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinArithmetic, ReadAddWriteWithoutWrapping) {
    PlayerPrefs::DeleteAll();
    auto [balance, amount, expected] = GetParam();
    PlayerPrefs::SetInt(keys::Coins, balance);
    coins::Add(amount);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), expected);
}

// The third and fourth rows pass the ends of int and must stop there: INT_MAX - 10 plus 200 stays
// at INT_MAX, and INT_MIN + 5 less 100 at INT_MIN. The last row shows that a balance at the limit
// can still go down.
INSTANTIATE_TEST_SUITE_P(Cases, CoinArithmetic,
                         ::testing::Values(CoinCase{0, 200, 200}, CoinCase{500, -300, 200},
                                           CoinCase{INT_MAX - 10, 200, INT_MAX},
                                           CoinCase{INT_MIN + 5, -100, INT_MIN},
                                           CoinCase{INT_MAX, -1, INT_MAX - 1}));

struct BuyCase {
    int balance;
    int price;
    bool bought;
};

class CoinPurchase : public ::testing::TestWithParam<BuyCase> {};

TEST_P(CoinPurchase, TakesThePriceAndGivesTheRifleTogether) {
    PlayerPrefs::DeleteAll();
    auto [balance, price, bought] = GetParam();
    PlayerPrefs::SetInt(keys::Coins, balance);
    EXPECT_EQ(coins::Buy(price, keys::Gun(3)), bought);
    // The balance and the rifle are checked in both outcomes, so a refusal that still took coins,
    // or still gave the rifle, fails.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), bought ? balance - price : balance);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Gun(3)), bought ? 1 : 0);
}

// A purchase needs a price of at least 0 and a balance that covers it. A balance equal to the
// price is enough and one coin less is not. The price of -50 is refused, as subtracting it would
// add coins. A free rifle can be had with 0 coins but not with a negative balance.
INSTANTIATE_TEST_SUITE_P(Cases, CoinPurchase,
                         ::testing::Values(BuyCase{5000, 3500, true}, BuyCase{3500, 3500, true},
                                           BuyCase{3499, 3500, false}, BuyCase{100, -50, false},
                                           BuyCase{INT_MIN, 0, false}, BuyCase{0, 0, true}));

// On disk, a save that refuses the rifle keeps the coins too.
using SavedPurchase = engine::test::PrefsFolder;
TEST_F(SavedPurchase, ARefusedWriteKeepsTheCoins) {
    // The test means something only on a real file, so it stops here if the store fell back to
    // memory.
    ASSERT_FALSE(PlayerPrefs::Open(folder_).inMemory());
    PlayerPrefs::SetInt(keys::Coins, 5000);
    // The trigger rejects just the row for Gun4 and lets the coin row through, so the coins
    // survive only if both writes are undone together.
    engine::test::MakeDatabase(File(),
                               "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Gun4' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        engine::LogCapture log;
        EXPECT_FALSE(coins::Buy(1000, keys::Gun(4)));
    }
    EXPECT_TRUE(coins::Buy(1000, keys::Gun(2)));
    // Reading again from the file shows what was really saved. 4000 means one price was taken; had
    // the refused purchase kept its coins, 3000 would be left.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 4000);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Gun(2)), 1);
    // HasKey is used because GetInt would give 0 for a stored zero as well as for a missing row.
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::Gun(4)));
}
