#pragma once
// The keys of a player's saved progress. Their spelling is the save format: never change one.
namespace keys {
inline constexpr const char* Coins = "Coins";
inline constexpr const char* Unlocked = "Unlocked";    // Forest board
inline constexpr const char* Unlocked1 = "Unlocked1";  // second board
inline constexpr const char* Unlocked2 = "Unlocked2";  // Desert board
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* Selection = "Selection";
inline constexpr const char* LevelsZombie = "LevelsZombie";
inline constexpr const char* Unlock = "Unlock";
inline constexpr const char* UnlockStatus = "UnlockStatus";
inline constexpr const char* Unlock1 = "Unlock1";
inline constexpr const char* UnlockStatus1 = "UnlockStatus1";
inline constexpr const char* coinscore = "coinscore";
inline constexpr const char* ModeOpen = "ModeOpen";
inline constexpr const char* Pressed = "Pressed";
inline constexpr const char* CurrentMission = "CurrentMission";
inline constexpr const char* Reward = "Reward";
inline constexpr const char* GDPRConsentAd = "GDPRConsentAd";
inline constexpr const char* T = "T";
inline constexpr const char* claimTime = "claimTime";
// "Gun1" ... "Gun9": rifle n owned (rifle 0 always is).
inline const char* Gun(int n) {
    static const char* const names[] = {"Gun0", "Gun1", "Gun2", "Gun3", "Gun4",
                                        "Gun5", "Gun6", "Gun7", "Gun8", "Gun9"};
    return n >= 0 && n <= 9 ? names[n] : "Gun0";
}
}  // namespace keys
