#include "engine/render/RenderSystem.hpp"

#include <chrono>
#include <ctime>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffects.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TrailRenderer.hpp"

#include <map>
#include <tuple>

namespace engine {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Times a call into the backend: wall time, and this thread's CPU time (a software GL driver
// rasterises on threads of its own, which take the CPU from ours at any moment).
class BackendCall {
  public:
    BackendCall(double& wallMs, double& cpuMs)
        : wallMs_(wallMs),
          cpuMs_(cpuMs),
          wall_(std::chrono::steady_clock::now()),
          cpu_(ThreadCpuMs()) {}
    ~BackendCall() {
        wallMs_ += MsSince(wall_);
        cpuMs_ += ThreadCpuMs() - cpu_;
    }

  private:
    double& wallMs_;
    double& cpuMs_;
    std::chrono::steady_clock::time_point wall_;
    double cpu_;
};

// The six planes of a view-projection matrix (normals point inward).
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 n(p);
            // The box corner farthest along the plane normal.
            glm::vec3 v(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y,
                        n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, v) + p.w < 0.0f) return false;
        }
        return true;
    }
};

bool OnLayer(int mask, const GameObject& go) {
    return LayerMask::Contains(mask, go.layer);
}

// Small props (a pebble, a plank) past the quality level's distance for them cost a draw for a
// few pixels. Skinned renderers are animals: always drawn, whatever their size or distance.
bool SmallAndFar(const Renderer& r, const Bounds& b, glm::vec3 eye, float distance) {
    if (dynamic_cast<const SkinnedMeshRenderer*>(&r)) return false;
    glm::vec3 size = b.max - b.min;
    if (glm::dot(size, size) >= kSmallPropSize * kSmallPropSize) return false;
    glm::vec3 nearest = glm::clamp(eye, b.min, b.max);
    return glm::dot(nearest - eye, nearest - eye) > distance * distance;
}

// Which renderers a camera's drawn view takes: on its layers, with something to draw, inside
// its frustum and not a small prop past the quality level's distance for them.
class CameraCull {
  public:
    CameraCull(const CameraView& view, int mask, bool frustumCulling)
        : frustum_(view.projection * view.view),
          mask_(mask),
          culling_(frustumCulling),
          eye_(view.position()),
          smallPropDistance_(QualitySettings::Current().smallPropDistance) {}
    // The mesh the renderer draws when the camera sees it, else null.
    const Mesh* Seen(const Renderer& r) const {
        if (!r.isActiveAndEnabled() || !OnLayer(mask_, r.gameObject())) return nullptr;
        const Mesh* mesh = r.drawnMesh();
        if (!mesh || r.materials.empty()) return nullptr;
        if (culling_) {
            const Bounds b = r.bounds();
            if (!frustum_.Intersects(b) || SmallAndFar(r, b, eye_, smallPropDistance_))
                return nullptr;
        }
        return mesh;
    }

  private:
    Frustum frustum_;
    int mask_;
    bool culling_;
    glm::vec3 eye_;
    float smallPropDistance_;
};

}  // namespace

RenderSystem::RenderSystem(RenderBackend& backend) : backend_(backend) {
    order = 1000;  // after the UI system has built its draw data
    current_ = this;
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : owned_(std::move(backend)), backend_(*owned_) {
    order = 1000;
    current_ = this;
}

RenderSystem::~RenderSystem() {
    if (current_ == this) current_ = nullptr;
}

CameraPass RenderSystem::BuildPass(const Camera& camera) {
    CameraPass pass;
    pass.view = camera.DrawnView();
    pass.environment = RenderSettings::Snapshot();
    if (Light* sun = Light::Sun()) {
        pass.environment.sunDirection = sun->transform().forward();
        pass.environment.sunColor = {sun->color.r, sun->color.g, sun->color.b, 1.0f};
        pass.environment.sunIntensity = sun->intensity;
    }
    const CameraCull cull(pass.view, camera.cullingMask, frustumCulling);
    const int mask = camera.cullingMask;

    // Group static renderers by what they draw so repeated props become one instanced call.
    using Key = std::tuple<const Mesh*, const Material*, std::uint32_t>;
    std::map<Key, std::vector<glm::mat4>> groups;
    std::vector<Key> groupOrder;
    for (Renderer* r : Renderer::Enabled()) {
        const Mesh* mesh = cull.Seen(*r);
        if (!mesh) continue;
        r->MarkSeen();
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
        if (skinned && !skinned->bones.empty() && mesh->skinned()) {
            // The renderer keeps its pose's matrices until a bone moves: no copy per frame.
            const std::span<const glm::mat4> pose = skinned->PoseMatrices();
            for (std::uint32_t s = 0; s < mesh->submeshCount(); ++s) {
                const Material* m =
                    r->materials[std::min<std::size_t>(s, r->materials.size() - 1)].get();
                if (!m) continue;
                DrawItem item(mesh, m, glm::mat4(1.0f), s);
                item.bones = pose;
                pass.items.push_back(item);
            }
            continue;
        }
        const glm::mat4& world = r->transform().localToWorldMatrix();
        for (std::uint32_t s = 0; s < mesh->submeshCount(); ++s) {
            const Material* m =
                r->materials[std::min<std::size_t>(s, r->materials.size() - 1)].get();
            if (!m) continue;
            Key key{mesh, m, s};
            auto [it, inserted] = groups.try_emplace(key);
            if (inserted) groupOrder.push_back(key);
            it->second.push_back(world);
        }
    }
    for (const Key& key : groupOrder) {
        auto& worlds = groups[key];
        auto [mesh, material, submesh] = key;
        if (int(worlds.size()) >= std::max(instancingThreshold, 2)) {
            matrices_.emplace_back(std::move(worlds));
            DrawItem item(mesh, material, glm::mat4(1.0f), submesh);
            item.instances = matrices_.back();
            pass.items.push_back(item);
        } else {
            for (const glm::mat4& w : worlds) pass.items.emplace_back(mesh, material, w, submesh);
        }
    }

    for (ParticleSystem* ps : ParticleSystem::Enabled()) {
        if (!ps->isActiveAndEnabled() || !OnLayer(mask, ps->gameObject())) continue;
        if (ps->particleCount() == 0) continue;
        particles_.emplace_back();
        ps->Billboards(particles_.back());
        pass.particles.push_back({ps->material.get(), particles_.back()});
    }
    for (TrailRenderer* tr : TrailRenderer::Enabled()) {
        if (!tr->isActiveAndEnabled() || !OnLayer(mask, tr->gameObject())) continue;
        trails_.emplace_back();
        tr->Points(trails_.back());
        if (trails_.back().size() < 2) continue;
        pass.trails.push_back({tr->material.get(), trails_.back()});
    }
    for (const auto& c : camera.gameObject().components()) {
        auto* effect = dynamic_cast<const CameraImageEffect*>(c.get());
        if (effect && effect->enabled()) pass.effects.push_back(effect->Effect());
    }
    return pass;
}

void RenderSystem::Cull(const Camera& camera) {
    const CameraCull cull(camera.DrawnView(), camera.cullingMask, frustumCulling);
    for (Renderer* r : Renderer::Enabled())
        if (cull.Seen(*r)) r->MarkSeen();
}

void RenderSystem::OnRender() {
    glm::ivec2 size = backend_.preferredSize();
    Screen::width = size.x;
    Screen::height = size.y;
    matrices_.clear();
    particles_.clear();
    trails_.clear();
    backendMs_ = backendCpuMs_ = 0.0;
    {
        BackendCall call(backendMs_, backendCpuMs_);
        backend_.BeginFrame(size);
    }
    frameOpen_ = true;
    Renderer::BeginCullingPass();
    if (!backend_.wantsPasses()) {
        // Nothing draws: which renderers are seen is all anyone needs (animation culling).
        auto start = std::chrono::steady_clock::now();
        for (Camera* camera : Camera::allCameras()) Cull(*camera);
        buildMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        return;
    }
    // The engine's own work of building the frame, apart from the time the GL driver takes.
    double building = 0.0;
    for (Camera* camera : Camera::allCameras()) {
        auto start = std::chrono::steady_clock::now();
        CameraPass pass = BuildPass(*camera);
        building += MsSince(start);
        BackendCall call(backendMs_, backendCpuMs_);
        backend_.DrawCamera(pass);
    }
    buildMs_ = building;
}

void RenderSystem::OnPresent() {
    if (!frameOpen_) return;
    {
        BackendCall call(backendMs_, backendCpuMs_);
        backend_.DrawUi(ui_);
        backend_.EndFrame();
    }
    ui_ = nullptr;
    frameOpen_ = false;
}

}  // namespace engine
