#pragma once
// Turns SDL's window events into the input module's device events.
#include <SDL2/SDL.h>

namespace longshot {

// Feeds one SDL event to engine::Input (keys, mouse, wheel, touches, game controllers, focus).
// `scale` maps window points to drawable pixels on high-density screens.
void FeedSdlEvent(const SDL_Event& e, float scaleX, float scaleY);
// What the machine's player and desktop do: keys, mouse, wheel, touches, pad sticks and buttons,
// focus and the background. A script leaves them out and makes its own.
bool IsPlayerInput(const SDL_Event& e);

}  // namespace longshot
