#pragma once
// Installs the engine's services with the OpenGL renderer and opens it an offscreen window
// without vsync (run under Xvfb); null, with the benchmark skipped, when there is no GL.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/gl/WindowHost.hpp"
#include "engine/services/Services.hpp"

namespace benchsupport {

inline std::unique_ptr<engine::gl::WindowHost> OpenOffscreenWindow(engine::Engine& engine,
                                                                   benchmark::State& state) {
    engine::ServiceOptions options;
    options.nullRenderer = false;
    engine::InstallServices(engine, options);
    engine::gl::WindowOptions w;
    w.offscreen = true;
    w.vsync = false;
    std::string error;
    auto host = engine::gl::WindowHost::Open(engine, w, &error);
    if (!host) state.SkipWithError(("no GL window: " + error).c_str());
    return host;
}

}  // namespace benchsupport
