#pragma once
// Choices and results carried across scene loads. Set when first touched, never reset by a load.

class GlobalScripts {
  public:
    enum class GameState { GameReady = 0, GamePlaying = 1 };

    // 0-based index of the hunting level being played (0..59 Forest, 0..14 Snow and Desert).
    static inline int CurrLevelIndex = 0;
    // True while the level clock may run.
    static inline bool GameStarted = false;
    // True once the level's outcome is being decided; stops the level timer.
    static inline bool timeOver = false;
    // Declared for the menus and HUD; nothing reads them.
    static inline bool ShowMainMenuAdd = false;
    static inline int mainmenu_checkbt = 0;
    static inline GameState gameState = GameState::GameReady;
    static inline float damage_player = 0.f;
    static inline bool HeadShot = false;
    static inline int DimndCount = 0;
    static inline int LevelNo = -1;
    static inline bool currIndex = false;
    // Written false by the main menu when it is created.
    static inline bool once = false;
};
