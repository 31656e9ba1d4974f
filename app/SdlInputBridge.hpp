#pragma once
// Turns SDL's window events into the input module's device events.
#include <SDL2/SDL.h>

namespace longshot {

// Feeds one SDL event to engine::Input (keys, mouse, wheel, touches, game controllers, focus).
// `scale` maps window points to drawable pixels on high-density screens.
void FeedSdlEvent(const SDL_Event& e, float scaleX, float scaleY);
// The desktop's focus and background changes (a script makes its own with its focus steps).
bool IsDesktopFocusChange(const SDL_Event& e);

}  // namespace longshot
