#pragma once
// Step 7 of the frame: every enabled camera, by depth, draws the enabled renderers, particles
// and trails on the layers of its culling mask, then its image effects; then the UI draw data
// handed in by the UI system, and the frame is shown. Renderers that share mesh, material and
// submesh are drawn as one instanced call (forests of the same tree); objects outside a
// camera's view are skipped, and so is all beyond the quality level's draw distance and small
// props beyond its distance for them.
#include "engine/core/EngineSystem.hpp"
#include "engine/render/RenderBackend.hpp"

#include <deque>
#include <memory>
#include <vector>

struct ImDrawData;

namespace engine {

class Camera;

// CPU milliseconds the calling thread has used so far.
double ThreadCpuMs();

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(RenderBackend& backend);
    // Owns the backend (a NullBackend for headless runs, the OpenGL one with a window).
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    RenderBackend& backend() { return backend_; }
    // The system of the running engine, if one was added.
    static RenderSystem* Current() { return current_; }

    // The UI system hands its draw data over before the frame is shown (OnPresent).
    void SubmitUi(const ImDrawData* data) { ui_ = data; }
    // Same-mesh same-material renderers drawn instanced once there are this many.
    int instancingThreshold = 2;
    bool frustumCulling = true;

    // Builds the pass of one camera (also used by tests and tools).
    CameraPass BuildPass(const Camera& camera);
    // Marks the renderers the camera sees, building nothing (when the backend takes no passes).
    void Cull(const Camera& camera);
    const FrameStats& stats() const { return backend_.stats(); }
    // CPU milliseconds the last frame spent building its camera passes (culling, batching,
    // instancing, particles), without the backend's drawing.
    double buildMs() const { return buildMs_; }
    // Wall milliseconds the last frame spent in the backend's calls (with OpenGL: handing the
    // passes and the UI to the driver, and showing the frame), what the engine's own CPU time
    // of a frame leaves out.
    double backendMs() const { return backendMs_; }
    // The same calls in this thread's CPU milliseconds.
    double backendCpuMs() const { return backendCpuMs_; }

    void OnRender() override;
    void OnPresent() override;

  private:
    std::unique_ptr<RenderBackend> owned_;
    RenderBackend& backend_;
    const ImDrawData* ui_ = nullptr;
    bool frameOpen_ = false;
    double buildMs_ = 0.0;
    double backendMs_ = 0.0;
    double backendCpuMs_ = 0.0;
    // Storage the passes point into; kept until the frame is drawn.
    std::deque<std::vector<glm::mat4>> matrices_;
    std::deque<std::vector<BillboardParticle>> particles_;
    std::deque<std::vector<TrailPoint>> trails_;
    static inline RenderSystem* current_ = nullptr;
};

}  // namespace engine
