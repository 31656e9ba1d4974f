#pragma once
// Small pieces every menu handler shares: the interface click, the menu music, the coin text and
// null-safe showing of scene references (a reference the scene left unset skips its step).
#include <string>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace menus {

inline constexpr const char* kClickSound = "ButtonClickSound";
inline constexpr const char* kMenuMusic = "Game Music";

// Plays the audio of the scene object "ButtonClickSound" from the start.
void PlayClick();
// Plays or stops the audio source of the scene object with this name.
void PlaySceneAudio(std::string_view object);
void StopSceneAudio(std::string_view object);

// "$ " followed by the decimal balance, without grouping.
std::string CoinText(int coins);

void Show(const engine::Ref<engine::GameObject>& go, bool on);
void Show(const engine::Ref<engine::ui::Button>& button, bool on);
void SetText(const engine::Ref<engine::ui::Text>& text, std::string_view s);

}  // namespace menus
