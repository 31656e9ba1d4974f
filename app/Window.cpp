#include "app/Window.hpp"

#include <SDL2/SDL.h>

#include "app/SdlInputBridge.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/gl/WindowHost.hpp"

namespace longshot {

namespace {

class SdlGameWindow final : public GameWindow {
  public:
    SdlGameWindow(std::unique_ptr<engine::gl::WindowHost> host, bool scripted)
        : host_(std::move(host)) {
        // A script sets focus and the background itself: the desktop's own changes (an X server
        // without a window manager moving the focus) release every held key and button at
        // whatever frame they arrive, so the script's result would depend on the machine's load.
        host_->SetEventCallback([this, scripted](const SDL_Event& e) {
            UpdateScreenSize();
            if (scripted && IsDesktopFocusChange(e)) return;
            glm::ivec2 win = host_->window().windowSize();
            float sx = win.x > 0
                           ? static_cast<float>(engine::Screen::width) / static_cast<float>(win.x)
                           : 1.f;
            float sy = win.y > 0
                           ? static_cast<float>(engine::Screen::height) / static_cast<float>(win.y)
                           : 1.f;
            FeedSdlEvent(e, sx, sy);
        });
        UpdateScreenSize();
        engine::Application::SetUrlOpener(
            [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        engine::Log("window: {}", host_->window().glDescription());
    }
    ~SdlGameWindow() override { engine::Application::SetUrlOpener(nullptr); }

    void InstallRenderer() override {}  // the host added the render system when it opened
    bool PumpEvents() override {
        bool open = host_->PumpEvents();
        UpdateScreenSize();
        return open;
    }
    void RequestScreenshot(const std::string& file) override { host_->RequestScreenshot(file); }
    bool screenshotWritten() const override { return host_->screenshotWritten(); }
    void PrintStats() override { engine::Log("{}", host_->StatsLine()); }

  private:
    void UpdateScreenSize() {
        glm::ivec2 size = host_->window().drawableSize();
        if (size.x > 0 && size.y > 0) {
            engine::Screen::width = size.x;
            engine::Screen::height = size.y;
        }
        engine::Screen::fullScreen = host_->window().fullscreen();
    }
    std::unique_ptr<engine::gl::WindowHost> host_;
};

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(engine::Engine& engine, const Options& o,
                                             std::string& error) {
    engine::gl::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.offscreen = !o.screenshot.empty() && o.frames >= 0;  // a picture only: no window on screen
    w.vsync = o.autoplay.empty() || o.realTime;
    auto host = engine::gl::WindowHost::Open(engine, w, &error);
    if (!host) return nullptr;
    return std::make_unique<SdlGameWindow>(std::move(host), !o.autoplay.empty() && !o.realTime);
}

}  // namespace longshot
