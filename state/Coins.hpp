#pragma once
// The coin balance in the saved progress: read, add, write. A sum that would leave the int range
// stops at its edge instead of wrapping, so a long hunt can never turn riches into debt.
namespace coins {
int SaturatingAdd(int balance, int amount);
// Reads "Coins", adds `amount` (negative for a purchase) and writes the result back.
void Add(int amount);
}  // namespace coins
