#pragma once
// What the engine hands a renderer each frame, and the interface every renderer implements.
// A frame is: BeginFrame, one DrawCamera per camera in depth order (each pass carries its draw
// list, particles, trails and image effects), DrawUi with Dear ImGui's draw data, EndFrame.
// Everything a pass points at (meshes, materials, spans) only has to live until DrawCamera
// returns.
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderSettings.hpp"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

struct ImDrawData;

namespace engine {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

struct CameraView {
    glm::mat4 view{1.0f};        // world to eye (OpenGL eye: looking along -Z, Y up)
    glm::mat4 projection{1.0f};  // eye to clip (OpenGL clip, depth -1..1)
    // Normalised viewport: x, y from the bottom left, width, height (0..1 of the frame).
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClear clear = CameraClear::Skybox;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};

    glm::vec3 position() const;  // eye position in world space, from the view matrix
};

struct ImageEffect {
    enum class Kind { ColorTint, FocusBlur };
    Kind kind = Kind::ColorTint;
    // Colour tint: saturation first (1 unchanged, 0 grey), then multiply by color, then add.
    glm::vec4 color{1.0f};
    glm::vec4 add{0.0f};
    float saturation = 1.0f;
    // Focus blur: blur radius in pixels at full blur; the centre circle of focusRadius
    // (fraction of the viewport height) stays sharp, blending out over focusFalloff.
    float blurRadius = 6.0f;
    float focusRadius = 0.0f;
    float focusFalloff = 0.25f;
};

struct DrawItem {
    DrawItem() = default;
    DrawItem(const Mesh* m, const Material* mat, const glm::mat4& world = glm::mat4(1.0f),
             std::uint32_t sub = 0)
        : mesh(m), material(mat), model(world), submesh(sub) {}

    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    std::uint32_t submesh = 0;
    // Repeated props: when not empty the mesh is drawn once per matrix, each placed at
    // model * instance.
    std::span<const glm::mat4> instances;
    // Skinning: bone matrices (bone pose x bind pose) taking the mesh's bind-pose vertices
    // into the item's model space; at most kMaxBones are used.
    std::span<const glm::mat4> bones;
};

inline constexpr int kMaxBones = 64;

struct BillboardParticle {
    glm::vec3 position{0.0f};  // world space
    float size = 1.0f;         // full width
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // radians around the view axis
    // Non-zero: drawn as a streak this long along this world direction (rain, blown sand)
    // instead of a round sprite; size is then its width.
    glm::vec3 stretch{0.0f};
};

struct ParticleBatch {
    const Material* material = nullptr;  // Particle kind expected; null draws soft white dots
    std::span<const BillboardParticle> particles;
};

struct TrailPoint {
    glm::vec3 position{0.0f};  // world space, oldest first
    float width = 0.1f;
    glm::vec4 color{1.0f};
};

struct TrailStrip {
    const Material* material = nullptr;
    std::span<const TrailPoint> points;
};

struct CameraPass {
    CameraView view;
    RenderEnvironment environment;
    std::vector<DrawItem> items;
    std::vector<ParticleBatch> particles;
    std::vector<TrailStrip> trails;
    std::vector<ImageEffect> effects;  // applied in order after the pass is drawn
};

struct FrameStats {
    std::uint64_t frame = 0;
    int cameras = 0;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int uiCommands = 0;
    double cpuMs = 0.0;     // from BeginFrame to the end of EndFrame
    double shadowMs = 0.0;  // fitting the sun's cascades and choosing their casters
    // Pixels the scene was drawn at (the frame's size times the quality's resolution scale).
    glm::ivec2 renderSize{0};
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual const char* name() const = 0;
    // The size the next frame should have: the window's drawable size, or the size set.
    virtual glm::ivec2 preferredSize() const = 0;
    virtual void BeginFrame(glm::ivec2 size) = 0;
    virtual void DrawCamera(const CameraPass& pass) = 0;
    // Dear ImGui draw data (texture ids are `const engine::Texture*`, null = the font atlas).
    virtual void DrawUi(const ImDrawData* data) = 0;
    virtual void EndFrame() = 0;
    // The last finished frame, rows from the top; empty when the backend draws nothing.
    virtual Image ReadPixels() = 0;
    // False when camera passes would go nowhere: the render system then only culls (which
    // renderers some camera sees) and builds no draw lists or bone matrices.
    virtual bool wantsPasses() const { return true; }

    // Statistics of the last finished frame.
    const FrameStats& stats() const { return lastStats_; }

  protected:
    void StartStats();
    void FinishStats();
    // Counts a pass the way every backend draws it (one call per item, particle batch,
    // trail, sky and effect step).
    void CountPass(const CameraPass& pass);
    void CountUi(const ImDrawData* data);

    FrameStats stats_;

  private:
    FrameStats lastStats_;
    std::chrono::steady_clock::time_point frameStart_;
};

// Headless: same game, no drawing. Counts what would be drawn, unless told not to count (the
// game's headless runs), when it takes no camera passes at all.
class NullBackend : public RenderBackend {
  public:
    // Without a size the frame follows Screen::width/height (what the application set).
    NullBackend() = default;
    explicit NullBackend(glm::ivec2 size) : size_(size), fixedSize_(true) {}
    const char* name() const override { return "null"; }
    glm::ivec2 preferredSize() const override;
    void SetSize(glm::ivec2 size) {
        size_ = size;
        fixedSize_ = true;
    }
    void SetCounting(bool counting) { counting_ = counting; }
    bool wantsPasses() const override { return counting_; }
    void BeginFrame(glm::ivec2 size) override;
    void DrawCamera(const CameraPass& pass) override { CountPass(pass); }
    void DrawUi(const ImDrawData* data) override { CountUi(data); }
    void EndFrame() override { FinishStats(); }
    Image ReadPixels() override { return {}; }

  private:
    glm::ivec2 size_{1280, 720};
    bool fixedSize_ = false;
    bool counting_ = true;
};

}  // namespace engine
