#pragma once
// Puts every shared static of the game back to its first value, as in a fresh process.
// Tests only: the game itself never resets them.
void ResetGameStatics();
