#pragma once
// The OpenGL 3.3 renderer. Every camera pass and its effects draw linear light into one scene
// framebuffer (the frame's size times the quality level's resolution scale); before the UI the
// final pass scales it up into the display framebuffer, tone-mapped light encoded for the
// screen, with an edge filter where no MSAA was drawn. EndFrame shows that in the window
// (unless offscreen) and keeps it for ReadPixels. Needs a current GL 3.3 core (or GLES 3) context:
// an SdlWindow.
#include "engine/gl/GlProgram.hpp"
#include "engine/gl/GlResourceCache.hpp"
#include "engine/gl/SdlWindow.hpp"
#include "engine/gl/ShadowCascades.hpp"
#include "engine/render/RenderBackend.hpp"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine::gl {

class GlBackend : public RenderBackend {
  public:
    // Draws into the window's context; owns the window when given ownership.
    explicit GlBackend(std::unique_ptr<SdlWindow> window);
    explicit GlBackend(SdlWindow* window);
    ~GlBackend() override;

    // False when the shaders could not be built (the log says why).
    bool ok() const { return ok_; }

    const char* name() const override { return "opengl"; }
    glm::ivec2 preferredSize() const override;
    void BeginFrame(glm::ivec2 size) override;
    void DrawCamera(const CameraPass& pass) override;
    void DrawUi(const ImDrawData* data) override;
    void EndFrame() override;
    Image ReadPixels() override;

    SdlWindow* window() const { return window_; }
    // Writes the next finished frame to a PNG (at EndFrame). screenshotWritten() turns true
    // once it is on disk; the error says why when writing failed.
    void RequestScreenshot(std::string path);
    bool screenshotWritten() const { return screenshotWritten_; }
    const std::string& screenshotError() const { return screenshotError_; }
    GlResourceCache& resources() { return *cache_; }
    // Turns a world direction into the cube map's own axes (sky and lens reflections).
    // Identity by default: cube faces +X, -X, +Y, -Y, +Z, -Z as OpenGL names them.
    void SetCubeBasis(const glm::mat3& basis) { cubeBasis_ = basis; }

  private:
    struct Target {
        GLuint fbo = 0;
        GLuint color = 0;        // texture
        GLuint depth = 0;        // renderbuffer (scene and first effect target only)
        GLuint colorBuffer = 0;  // multisampled targets: colour renderbuffer
    };
    // What every draw of one camera pass shares.
    struct PassContext {
        const CameraPass* pass = nullptr;
        glm::mat4 viewProj{1.0f};
        glm::vec3 cameraPos{0.0f};
        glm::vec3 cameraRight{1, 0, 0};
        glm::vec3 cameraUp{0, 1, 0};
        float viewHandedness = 1.0f;  // sign of the view matrix's determinant
        ShadowCascades shadows;       // count 0: this pass draws no sun shadows
    };

    bool Init();
    void EnsureTargets(glm::ivec2 size);
    // Linear targets store light sRGB-encoded (the scene and its effects); the display
    // target plain display values.
    void CreateTarget(Target& t, glm::ivec2 size, bool withDepth, bool linear);
    void FreeTarget(Target& t);
    void CreateMultisampleTarget(Target& t, glm::ivec2 size, int samples);
    // MSAA samples of the quality level the context can give (0: none).
    int WantedSamples() const;
    // Where cameras and the UI draw: the multisampled frame, or the frame itself.
    GLuint drawFbo() const { return sceneMs_.fbo ? sceneMs_.fbo : scene_.fbo; }
    void ResolveFrame();
    // Once a frame, before the interface (GlFinalPass.cpp): the scene scaled up to the frame,
    // encoded for the screen, its edges smoothed where no MSAA was drawn.
    void Compose();
    static std::string FinalFragment();
    GlProgram* MeshProgram(ShaderKind kind, bool skinned, bool instanced);
    GlProgram* Program(const std::string& key, const std::string& defines, const char* vertex,
                       const std::string& fragment);
    void SetCameraUniforms(GlProgram& p, const PassContext& ctx);
    void BindTexture(int unit, const Texture* texture, GLenum target = GL_TEXTURE_2D);
    void DrawSky(const PassContext& ctx);
    // Sun shadows (GlShadowPass.cpp): the cascades of this pass drawn into the shadow maps,
    // and the uniforms that let lit surfaces read them.
    void DrawShadows(PassContext& ctx);
    void EnsureShadowMaps(int resolution, int layers);
    void FreeShadowMaps();
    void SetShadowUniforms(GlProgram& p, const PassContext& ctx);
    GlProgram* DepthProgram(bool skinned, bool instanced);
    void DrawMesh(const PassContext& ctx, const DrawItem& item);
    void SetBones(GlProgram& p, const DrawItem& item);
    void SetWindUniforms(GlProgram& p, const Material& m);
    void DrawElements(const GlMesh& gpu, const SubMesh& sub, const DrawItem& item);
    void DrawParticles(const PassContext& ctx, const ParticleBatch& batch);
    void DrawTrail(const PassContext& ctx, const TrailStrip& trail);
    void ApplyEffects(const CameraPass& pass, const glm::ivec4& rect, GLuint drawnInto);
    void DrawFullscreen();
    void SetBlend(bool on, bool additive = false);

    std::unique_ptr<SdlWindow> ownedWindow_;
    SdlWindow* window_ = nullptr;
    std::unique_ptr<GlResourceCache> cache_;
    std::map<std::string, std::unique_ptr<GlProgram>> programs_;
    bool ok_ = false;
    glm::ivec2 size_{0};
    glm::ivec2 renderSize_{0};  // the scene's pixels: size_ times the resolution scale
    Target scene_;
    Target display_;  // the finished frame: the composed scene and the interface
    bool composed_ = false;
    int wantedSamples_ = -1;
    Target sceneMs_, postMs_;  // multisampled frame and effect target (MSAA on)
    int samples_ = 0;
    float time_ = 0.0f;  // seconds of frames drawn, for wind and water
    GLint maxSamples_ = 0;
    Target post_[3];
    GLuint shadowTexture_ = 0;  // depth array, one layer per cascade
    GLuint shadowFbo_ = 0;
    int shadowResolution_ = 0, shadowLayers_ = 0;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    GLuint particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0;
    GLuint trailVao_ = 0, trailVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::shared_ptr<Texture> white_;
    std::shared_ptr<Texture> blackCube_;
    std::shared_ptr<Texture> fontTexture_;
    const void* fontPixels_ = nullptr;
    glm::mat3 cubeBasis_{1.0f};
    bool boneWarning_ = false;
    std::set<GLenum> reportedErrors_;
    std::string screenshotPath_;
    bool screenshotWritten_ = false;
    std::string screenshotError_;
};

// The window and the renderer in one step, for the application: a visible window (or the
// offscreen surface when options.offscreen). Null with the reason in error when no display
// or GL 3.3 context is available (run headless then).
std::unique_ptr<GlBackend> CreateWindowBackend(const WindowOptions& options,
                                               std::string* error = nullptr);

}  // namespace engine::gl
