/*
 * Ties the window's backend to the engine: Open creates the backend, hands it to a new render
 * system and adds the UI drawer. The host keeps plain pointers to both and owns neither, so it
 * must not be used after the engine is gone.
 */
#include "engine/gl/WindowHost.hpp"

#include "engine/gl/UiDrawer.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/RenderSystem.hpp"

#include <fmt/format.h>

namespace engine::gl {

std::unique_ptr<WindowHost> WindowHost::Open(Engine& engine, const WindowOptions& options,
                                             std::string* error) {
    std::unique_ptr<GlBackend> backend = CreateWindowBackend(options, error);
    // Failing here leaves the engine without any added system.
    if (!backend) return nullptr;
    auto host = std::unique_ptr<WindowHost>(new WindowHost());
    // Taken before the move below empties backend.
    host->backend_ = backend.get();
    host->system_ = &engine.AddSystem<RenderSystem>(std::move(backend));
    // The UI module's draw list reaches the screen through Dear ImGui.
    engine.AddSystem<UiDrawer>();
    Screen::fullScreen = options.fullscreen && !options.offscreen;
    return host;
}

void WindowHost::SetEventCallback(std::function<void(const SDL_Event&)> callback) {
    window().SetEventCallback(std::move(callback));
}

bool WindowHost::PumpEvents() {
    bool open = window().PumpEvents();
    // The window can change mode by itself while handling events, so the flag is copied back after
    // each pump.
    Screen::fullScreen = window().fullscreen();
    return open;
}

void WindowHost::RequestScreenshot(const std::string& path) {
    backend_->RequestScreenshot(path);
}

bool WindowHost::screenshotWritten() const {
    return backend_->screenshotWritten();
}

std::string WindowHost::StatsLine() const {
    const FrameStats& s = backend_->stats();
    // Shadow time is added to the build time: 1.5 ms and 0.5 ms print as 2.00 and 0.50.
    return fmt::format(
        "frame {}: {} cameras, {} draw calls, {} triangles, {:.1f} ms with the GL driver, {:.2f} "
        "ms building the frame, {:.2f} ms of it for shadows",
        s.frame, s.cameras, s.drawCalls, s.triangles, s.cpuMs,
        (system_ ? system_->buildMs() : 0.0) + s.shadowMs, s.shadowMs);
}

}  // namespace engine::gl
