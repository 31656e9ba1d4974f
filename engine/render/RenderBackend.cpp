/*
 * Keeps the per-frame statistics shared by backends, and the null backend's frame size. StartStats
 * opens a frame, the Count functions add to stats_, and FinishStats copies it to lastStats_, so
 * readers see finished frames only.
 */
#include "engine/render/RenderBackend.hpp"

#include "engine/core/Application.hpp"

#include <imgui/imgui.h>

#include <algorithm>

namespace engine {

// The inverse maps eye space to world space, so its last column is where the eye's origin lands.
glm::vec3 CameraView::position() const {
    return glm::vec3(glm::inverse(view)[3]);
}

void RenderBackend::StartStats() {
    std::uint64_t frame = lastStats_.frame + 1;
    stats_ = FrameStats{};
    stats_.frame = frame;
    frameStart_ = std::chrono::steady_clock::now();
}

void RenderBackend::FinishStats() {
    stats_.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_)
            .count();
    lastStats_ = stats_;
}

void RenderBackend::CountPass(const CameraPass& pass) {
    ++stats_.cameras;
    if (pass.view.clear == CameraClear::Skybox) {
        ++stats_.drawCalls;
        stats_.triangles += 1;
    }
    for (const DrawItem& item : pass.items) {
        if (!item.mesh || !item.material) continue;
        SubMesh s = item.mesh->submesh(item.submesh);
        if (s.indexCount == 0) continue;
        // Instances share one draw call but multiply triangles: 36 indices with 10 instances count
        // as 12 * 10 = 120.
        std::int64_t copies = item.instances.empty() ? 1 : std::int64_t(item.instances.size());
        ++stats_.drawCalls;
        stats_.triangles += std::int64_t(s.indexCount / 3) * copies;
    }
    for (const ParticleBatch& batch : pass.particles) {
        if (batch.particles.empty()) continue;
        ++stats_.drawCalls;
        stats_.triangles += 2 * std::int64_t(batch.particles.size());
    }
    for (const TrailStrip& trail : pass.trails) {
        if (trail.points.size() < 2) continue;
        ++stats_.drawCalls;
        // Each pair of neighbouring points spans a quad, so 5 points make 8 triangles.
        stats_.triangles += 2 * std::int64_t(trail.points.size() - 1);
    }
    for (const ImageEffect& effect : pass.effects) {
        // A blur is two passes (across, then down) and a blend back; a tint is one.
        stats_.drawCalls += effect.kind == ImageEffect::Kind::FocusBlur ? 3 : 1;
    }
}

void RenderBackend::CountUi(const ImDrawData* data) {
    if (!data || !data->Valid) return;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Callback commands are skipped because they carry no geometry.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            ++stats_.drawCalls;
            ++stats_.uiCommands;
            stats_.triangles += cmd.ElemCount / 3;
        }
    }
}

glm::ivec2 NullBackend::preferredSize() const {
    if (fixedSize_) return size_;
    return {std::max(Screen::width, 1), std::max(Screen::height, 1)};
}

void NullBackend::BeginFrame(glm::ivec2 size) {
    size_ = size;
    StartStats();
    // Must follow StartStats, which clears stats_.
    stats_.renderSize = size;
}

}  // namespace engine
