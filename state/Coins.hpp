#pragma once
// The coin balance in the saved progress: read, add, write. A sum that would leave the int range
// stops at its edge instead of wrapping, so a long hunt can never turn riches into debt.
#include <string_view>

namespace coins {
int SaturatingAdd(int balance, int amount);
// Reads "Coins", adds `amount` and writes the result back.
void Add(int amount);
// A purchase: takes `price` from "Coins" and sets `ownedKey` (a "Gun"n key) to 1 in one write,
// so the coins are never gone without the item. False, with nothing changed, when the balance
// is short, the price negative, or the save refused the write.
bool Buy(int price, std::string_view ownedKey);
}  // namespace coins
