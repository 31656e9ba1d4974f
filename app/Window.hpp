#pragma once
// The game's window: the SDL window with its OpenGL renderer, input from SDL events and
// screenshots. Absent in headless runs.
#include <memory>
#include <string>

#include "app/Autoplay.hpp"
#include "app/Options.hpp"

namespace engine {
class Engine;
}

namespace longshot {

class GameWindow {
  public:
    // Null (with the reason) when no window can be had (no display, no OpenGL 3.3).
    static std::unique_ptr<GameWindow> Open(engine::Engine& engine, const Options& options,
                                            std::string& error);
    virtual ~GameWindow() = default;
    virtual void InstallRenderer() = 0;
    // False once the window was closed.
    virtual bool PumpEvents() = 0;
    virtual void RequestScreenshot(const std::string& file) = 0;
    virtual bool screenshotWritten() const = 0;
    virtual void PrintStats() = 0;
};

// The autoplay hooks of this build; with a window, screenshots work.
AutoplayHooks MakeAutoplayHooks(GameWindow* window);

}  // namespace longshot
