#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context loaded through libepoxy. Offscreen
// mode keeps the window hidden and draws into a framebuffer object (screenshots, tests under
// Xvfb). Input belongs to the input module; it receives SDL events through the callback.
#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine::gl {

struct WindowOptions {
    std::string title = "Longshot";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool offscreen = false;  // hidden window, frames only read back
    bool resizable = true;
    int msaaSamples = 0;  // multisampling of the window's own buffer (0 = none)
    bool gles = false;    // an OpenGL ES 3.0 context (phones) instead of desktop 3.3 core
};

class SdlWindow {
  public:
    // Null with the reason in error when SDL video, the window or the GL context cannot be
    // had (no display, no GL 3.3).
    static std::unique_ptr<SdlWindow> Create(const WindowOptions& options,
                                             std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Every SDL event PumpEvents takes goes to this callback (after the window's own
    // handling of quit, resize and the full-screen key).
    void SetEventCallback(std::function<void(const SDL_Event&)> callback);
    // Drains SDL's queue. Returns false once quit was asked for (window closed).
    bool PumpEvents();
    bool quitRequested() const { return quit_; }

    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Returns whether the driver accepted the setting.
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    // Offscreen frames have the size asked for (the hidden window is not resized).
    void SetSize(int width, int height);

    bool offscreen() const { return offscreen_; }
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void Swap();
    void MakeCurrent();

    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }
    // "4.5 (Core Profile) Mesa 22.3.6" and the renderer, for the log.
    std::string glDescription() const;

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::function<void(const SDL_Event&)> callback_;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    glm::ivec2 offscreenSize_{0};
};

}  // namespace engine::gl
