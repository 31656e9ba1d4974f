#pragma once
// Everything the application needs from the game window in one place: opens the window with
// its OpenGL renderer, installs the render system into the engine, hands SDL events on, writes
// screenshots and reports frame statistics.
//
//   auto host = engine::gl::WindowHost::Open(engine, {.width = 1280, .height = 720}, &error);
//   if (!host) { /* headless: engine.AddSystem<engine::RenderSystem>(
//                   std::make_unique<engine::NullBackend>()); */ }
//   host->SetEventCallback([&](const SDL_Event& e) { /* input */ });
//   while (host->PumpEvents()) { host->RequestScreenshot("shot.png"); engine.Frame(); }
#include "engine/gl/GlBackend.hpp"
#include "engine/gl/SdlWindow.hpp"

#include <memory>
#include <string>

namespace engine {
class Engine;
class RenderSystem;
}  // namespace engine

namespace engine::gl {

class WindowHost {
  public:
    // Null with the reason in error when no window or GL 3.3 context can be had. The render
    // system it adds owns the renderer (and so the window): they live as long as the engine.
    static std::unique_ptr<WindowHost> Open(Engine& engine, const WindowOptions& options,
                                            std::string* error = nullptr);

    void SetEventCallback(std::function<void(const SDL_Event&)> callback);
    // Drains window events; false once the window was closed.
    bool PumpEvents();
    // A PNG of the next frame drawn.
    void RequestScreenshot(const std::string& path);
    bool screenshotWritten() const;
    // "frame 120: 2 cameras, 14 draw calls, 85469 triangles, 12.3 ms"
    std::string StatsLine() const;

    GlBackend& backend() const { return *backend_; }
    SdlWindow& window() const { return *backend_->window(); }
    RenderSystem& renderSystem() const { return *system_; }

  private:
    GlBackend* backend_ = nullptr;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine::gl
