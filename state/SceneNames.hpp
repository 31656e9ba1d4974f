#pragma once
// Scenes the game loads by name, and the two it loads by build position.
namespace scenes {
inline constexpr const char* MainMenu_Kvo = "MainMenu_Kvo";
inline constexpr const char* Game_Play_Kvo = "Game_Play_Kvo";
inline constexpr const char* ZombieHunter = "Game_Play_Kvo ZombieHunter";
inline constexpr const char* AnimalSelection = "AnimalSelection_Kvo 1";
// The zombie selection screen's way back; in this build it is the main menu scene's other name.
inline constexpr const char* MainMenu = "MainMenu";
// Build positions: the start-up screen goes to 1 when done; the main menu's startScene goes to 5.
inline constexpr int AfterStartup = 1;
inline constexpr int GameplayByPosition = 5;
}  // namespace scenes
