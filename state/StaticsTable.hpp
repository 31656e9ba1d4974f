#pragma once
// Every shared static of the game by its class and name ("GlobalScripts.CurrLevelIndex"), for
// scripts that start a scene in a chosen state or check what a hunt left behind. A class that
// gains a static adds its line to the table.
void RegisterGameStatics();
