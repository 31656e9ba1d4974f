/*
 * Keeps coins as one saved integer, with no copy in memory, so each change reads the saved value
 * first.
 */
#include "state/Coins.hpp"

#include <cstdint>
#include <limits>

#include "engine/prefs/PlayerPrefs.hpp"
#include "state/PrefKeys.hpp"

namespace coins {

int SaturatingAdd(int balance, int amount) {
    // Summed in 64 bits because int overflow is undefined: 2147483647 + 100 stays at 2147483647.
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void Add(int amount) {
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt(keys::Coins, SaturatingAdd(PlayerPrefs::GetInt(keys::Coins), amount));
}

bool Buy(int price, std::string_view ownedKey) {
    using engine::PlayerPrefs;
    const int balance = PlayerPrefs::GetInt(keys::Coins);
    // A negative price would add coins. A balance equal to the price is enough and leaves 0.
    if (price < 0 || balance < price) return false;
    return PlayerPrefs::SetInts({{keys::Coins, balance - price}, {ownedKey, 1}});
}

}  // namespace coins
