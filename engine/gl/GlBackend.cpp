/*
 * Draws a frame with OpenGL, going from camera passes to a finished picture in a window or a PNG.
 * BeginFrame comes first and sizes and clears the targets; each DrawCamera then adds its pass to
 * the scene target, which may be smaller than the frame and multisampled. DrawUi and EndFrame both
 * call Compose before they use the full-size display target, so a frame without an interface is
 * finished as well. EndFrame writes a requested screenshot and shows the picture. The draw methods
 * share GL state, so each sets the depth, blend and cull state it needs.
 */
#include "engine/gl/GlBackend.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/gl/GlShaderSources.hpp"
#include "engine/gl/Screenshot.hpp"

#include <imgui/imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gl {

namespace {

// Copied byte for byte into particleVbo_ and read as four vec4 attributes 16 bytes apart, at
// locations 6 to 9. Members must stay vec4 and in this order. Of spin only x is filled, with the
// rotation; stretch leaves w at zero.
struct ParticleInstance {
    glm::vec4 center;  // position, size
    glm::vec4 color;
    glm::vec4 spin;
    glm::vec4 stretch;
};

// Init describes this layout to trailVao_ through offsetof, at locations 0, 2 and 3. A new member
// needs an attribute there and an input in the shader.
struct TrailVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// The define is also part of the program key in MeshProgram, so the kinds that share KIND_UNLIT
// share one compiled program. The last return covers a value outside the enum.
const char* KindDefine(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "KIND_LIT";
        case ShaderKind::Transparent:
            return "KIND_TRANSPARENT";
        case ShaderKind::Emissive:
            return "KIND_EMISSIVE";
        case ShaderKind::ScopeLens:
            return "KIND_SCOPE";
        case ShaderKind::Terrain:
            return "KIND_TERRAIN";
        // A sky or particle material on an ordinary mesh (a sky dome, a flat decal) is unlit.
        case ShaderKind::Unlit:
        case ShaderKind::Sky:
        case ShaderKind::Particle:
            return "KIND_UNLIT";
    }
    return "KIND_UNLIT";
}

// The sRGB decoding curve, channel by channel; negative input counts as zero. A display value of
// 0.5 comes out as about 0.214, and a target with sRGB encoding turns that back into 0.5 when it
// is written.
glm::vec3 LinearFromDisplay(glm::vec3 c) {
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        float v = std::max(c[i], 0.0f);
        out[i] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    }
    return out;
}

// Rounds the edges and not the sizes, so cameras side by side meet without a gap or an overlap. At
// a width of 801, the left half gets x 0 and width 401, and the right half gets x 401 and width
// 400. A viewport wholly outside the frame comes out with no area, which DrawCamera skips.
glm::ivec4 ViewportPixels(const glm::vec4& v, glm::ivec2 size) {
    int x0 = int(std::lround(std::clamp(v.x, 0.0f, 1.0f) * size.x));
    int y0 = int(std::lround(std::clamp(v.y, 0.0f, 1.0f) * size.y));
    int x1 = int(std::lround(std::clamp(v.x + v.z, 0.0f, 1.0f) * size.x));
    int y1 = int(std::lround(std::clamp(v.y + v.w, 0.0f, 1.0f) * size.y));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Describes count consecutive vec4 attributes that step once per instance. The vertex array to
// change and the instance buffer must both be bound beforehand, since glVertexAttribPointer
// records the buffer bound at that moment.
void SetInstanceAttribs(GLuint first, int count, GLsizei stride) {
    for (int i = 0; i < count; ++i) {
        glEnableVertexAttribArray(first + i);
        glVertexAttribPointer(first + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(std::size_t(i) * 16));
        glVertexAttribDivisor(first + i, 1);
    }
}

}  // namespace

// window_ is read from ownedWindow_, and members are initialised in the order of their
// declaration, so ownedWindow_ has to be declared first. A failed Init does not throw: the caller
// asks ok().
GlBackend::GlBackend(std::unique_ptr<SdlWindow> window)
    : ownedWindow_(std::move(window)), window_(ownedWindow_.get()) {
    ok_ = Init();
}

// The window is borrowed and must outlive the backend, whose destructor makes its context current.
// With null, the backend works in whatever context is current already.
GlBackend::GlBackend(SdlWindow* window) : window_(window) {
    ok_ = Init();
}

// GL names belong to a context, so the window's is made current before anything is deleted. The
// programs, textures and cache are reset here by hand so that they go while the context and an
// owned window still exist.
GlBackend::~GlBackend() {
    if (window_) window_->MakeCurrent();
    FreeTarget(scene_);
    FreeTarget(sceneMs_);
    FreeTarget(postMs_);
    FreeTarget(display_);
    for (Target& t : post_) FreeTarget(t);
    FreeShadowMaps();
    GLuint vaos[] = {emptyVao_, particleVao_, trailVao_, uiVao_};
    glDeleteVertexArrays(4, vaos);
    GLuint buffers[] = {instanceVbo_, particleQuadVbo_, particleVbo_, trailVbo_, uiVbo_, uiIbo_};
    glDeleteBuffers(6, buffers);
    programs_.clear();
    fontTexture_.reset();
    white_.reset();
    blackCube_.reset();
    cache_.reset();
}

bool GlBackend::Init() {
    if (window_) window_->MakeCurrent();
    cache_ = std::make_unique<GlResourceCache>();
    white_ = Texture::Solid(glm::vec4(1.0f));
    white_->mipmaps = false;
    std::array<Image, 6> black;
    for (Image& f : black) f = Image(1, 1, glm::u8vec4(0, 0, 0, 255));
    blackCube_ = Texture::Cube(black, "black cube");
    blackCube_->mipmaps = false;
    // Desktop GL filters across the edges of cube faces only when asked to; GLES 3 does so without
    // a switch.
    if (epoxy_is_desktop_gl()) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // A core profile refuses to draw without a vertex array, even when the shader reads no
    // attributes. DrawFullscreen binds this one.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    // Particles: a unit quad as a strip plus per-particle attributes.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuadVbo_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    // Corners in strip order: bottom left, bottom right, top left, top right. Four vertices make
    // the two triangles.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // particleVbo_ must be the bound array buffer here. The quad at location 0 keeps its own
    // buffer, since that was recorded when its pointer was set.
    SetInstanceAttribs(6, 4, sizeof(ParticleInstance));

    glGenVertexArrays(1, &trailVao_);
    glGenBuffers(1, &trailVbo_);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          reinterpret_cast<const void*>(offsetof(TrailVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          reinterpret_cast<const void*>(offsetof(TrailVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          reinterpret_cast<const void*>(offsetof(TrailVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The index buffer binding is part of the vertex array, so it is made after uiVao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // The packed colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    // Unbound so that a later index buffer binding cannot change uiVao_ by accident.
    glBindVertexArray(0);

    // Build every shader now so a driver that rejects one says so at start-up.
    bool good = true;
    // Sky and Particle are left out because KindDefine gives them the Unlit programs. Bit 0 of
    // variant means skinned and bit 1 instanced, so variant 3 is both. The &= does not stop at the
    // first failure, so every broken shader is tried and reported.
    for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent,
                            ShaderKind::Emissive, ShaderKind::ScopeLens, ShaderKind::Terrain}) {
        for (int variant = 0; variant < 4; ++variant)
            good &= MeshProgram(kind, variant & 1, variant & 2) != nullptr;
    }
    std::string common = shaders::kFragmentCommon;
    // The draw methods fetch these programs from programs_ by the same key and skip their work
    // when they find null, so a key changed here must be changed there too.
    good &= Program("sky", "", shaders::kFullscreenVertex, shaders::kSkyFragment) != nullptr;
    good &= Program("particles", "#define PARTICLES\n", shaders::kParticleVertex,
                    common + shaders::kParticleFragment) != nullptr;
    // The same sources as the particles without the PARTICLES define: the vertices arrive ready in
    // world space and need no turning to the camera.
    good &= Program("trail", "", shaders::kParticleVertex, common + shaders::kParticleFragment) !=
            nullptr;
    good &= Program("copy", "", shaders::kFullscreenVertex, shaders::kCopyFragment) != nullptr;
    good &= Program("tint", "", shaders::kFullscreenVertex, shaders::kTintFragment) != nullptr;
    good &= Program("blur", "", shaders::kFullscreenVertex, shaders::kBlurFragment) != nullptr;
    good &= Program("focus", "", shaders::kFullscreenVertex, shaders::kFocusFragment) != nullptr;
    good &= Program("ui", "", shaders::kUiVertex, shaders::kUiFragment) != nullptr;
    good &= Program("final", "", shaders::kFullscreenVertex, FinalFragment()) != nullptr;
    for (int variant = 0; variant < 4; ++variant)
        good &= DepthProgram(variant & 1, variant & 2) != nullptr;
    // An error here is a warning and does not make Init fail; only a program that did not build
    // does.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) LogWarning("OpenGL error {:#x} while setting up the renderer", err);
    return good;
}

// Returns the program under key, building it on first use. A hit ignores the other arguments, so
// the key has to tell apart everything that changes the source, defines included.
GlProgram* GlBackend::Program(const std::string& key, const std::string& defines,
                              const char* vertex, const std::string& fragment) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    auto program = std::make_unique<GlProgram>();
    if (!program->Build(key, defines, vertex, fragment)) {
        // The failure is remembered as null, so a broken shader is compiled and reported once and
        // not again at each draw.
        programs_.emplace(key, nullptr);
        return nullptr;
    }
    GlProgram* raw = program.get();
    programs_.emplace(key, std::move(program));
    return raw;
}

// Looks in the cache before joining the long shader sources, because this runs for each mesh
// drawn. A skinned lit mesh has the key "mesh:KIND_LIT:skinned". May return null, which callers
// must check.
GlProgram* GlBackend::MeshProgram(ShaderKind kind, bool skinned, bool instanced) {
    const char* define = KindDefine(kind);
    std::string key = std::string("mesh:") + define + (skinned ? ":skinned" : "") +
                      (instanced ? ":instanced" : "");
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    std::string defines = std::string("#define ") + define + "\n";
    if (skinned) defines += "#define SKINNED\n";
    if (instanced) defines += "#define INSTANCED\n";
    return Program(key, defines, shaders::kMeshVertex,
                   std::string(shaders::kFragmentCommon) + shaders::kMeshFragment);
}

// Without a window, the size of the last frame is the answer, and 1280x720 before there has been
// one.
glm::ivec2 GlBackend::preferredSize() const {
    if (window_) return window_->drawableSize();
    return size_.x > 0 ? size_ : glm::ivec2(1280, 720);
}

// Makes a target whose colour can be sampled as a texture. linear chooses an sRGB format, which
// decodes when read and encodes when written. t must be empty, or its old GL names are lost; the
// new framebuffer stays bound afterwards. An incomplete target is logged but kept.
void GlBackend::CreateTarget(Target& t, glm::ivec2 size, bool withDepth, bool linear) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, linear ? GL_SRGB8_ALPHA8 : GL_RGBA8, size.x, size.y, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped so that a filter reading past the border repeats the edge and does not bring in the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        LogError("render target {}x{} incomplete ({:#x})", size.x, size.y, status);
}

// Resetting t to zeros makes a second call harmless and lets callers test fbo to learn whether the
// target exists.
void GlBackend::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.colorBuffer) glDeleteRenderbuffers(1, &t.colorBuffer);
    t = Target{};
}

// Uses renderbuffers for colour and depth, since this target is never sampled, only blitted. The
// formats match those of CreateTarget, because a resolve and a depth blit need equal formats on
// both sides.
void GlBackend::CreateMultisampleTarget(Target& t, glm::ivec2 size, int samples) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenRenderbuffers(1, &t.colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, t.colorBuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_SRGB8_ALPHA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorBuffer);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        LogWarning("{}x MSAA target incomplete ({:#x}); drawing without it", samples, status);
        // Leaves fbo at zero, which callers take as the sign to draw without multisampling.
        FreeTarget(t);
    }
}

// Gives 0 or a count of at least 2. A setting of 8 on a driver with a limit of 4 gives 4; a
// setting of 1 gives 0, since one sample smooths nothing.
int GlBackend::WantedSamples() const {
    int wanted = QualitySettings::Current().msaaSamples;
    wanted = std::min(wanted, maxSamples_);
    return wanted >= 2 ? wanted : 0;
}

// Rebuilds the frame's targets when the output size, the resolution scale or the sample count has
// changed, and otherwise returns at once. A 1280x720 frame at scale 0.5 is drawn at 640x360, while
// display_ keeps the full size for the interface.
void GlBackend::EnsureTargets(glm::ivec2 size) {
    int samples = WantedSamples();
    float scale = std::clamp(QualitySettings::Current().resolutionScale, 0.25f, 1.0f);
    glm::ivec2 drawn = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), glm::ivec2(1));
    // Compares the count asked for, not the one in use: where the multisampled target could not be
    // made, samples_ stays 0, and comparing that would rebuild all targets every frame.
    if (size == size_ && drawn == renderSize_ && scene_.fbo && samples == wantedSamples_) return;
    FreeTarget(scene_);
    FreeTarget(sceneMs_);
    FreeTarget(postMs_);
    FreeTarget(display_);
    CreateTarget(scene_, drawn, true, true);
    CreateTarget(display_, size, false, false);
    samples_ = 0;
    wantedSamples_ = samples;
    if (samples > 0) {
        CreateMultisampleTarget(sceneMs_, drawn, samples);
        // samples_ tells the rest of the backend what is really in use, so it is set only once the
        // target exists.
        if (sceneMs_.fbo) samples_ = samples;
    }
    // The effect targets are made on first use.
    for (Target& t : post_) FreeTarget(t);
    size_ = size;
    renderSize_ = drawn;
}

// Averages the samples of the multisampled frame into scene_, where they can be read as a texture.
// Does nothing without MSAA. A resolving blit cannot scale, so both rectangles are the same.
void GlBackend::ResolveFrame() {
    if (!sceneMs_.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneMs_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
    glBlitFramebuffer(0, 0, renderSize_.x, renderSize_.y, 0, 0, renderSize_.x, renderSize_.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
}

// Prepares a frame of the given size; it has to run before the frame's cameras. The order matters:
// the context is made current before any GL call, and the targets are sized before they are bound
// and cleared.
void GlBackend::BeginFrame(glm::ivec2 size) {
    StartStats();
    // Wind and ripples run on frames, so a screenshot of frame N is the same every run.
    time_ = float(stats_.frame % 216000) / 60.0f;
    if (window_) window_->MakeCurrent();
    // A minimised window can report a size of zero, for which no target can be made.
    size = glm::max(size, glm::ivec2(1));
    cache_->CollectReleased();
    EnsureTargets(size);
    stats_.renderSize = renderSize_;
    // A new frame starts, so the picture of the last one no longer counts as composed.
    composed_ = false;
    // Scene targets hold linear light in sRGB encoding: blending and filtering add up light,
    // the encoding keeps eight bits enough in the shadows. (GLES always encodes them.)
    if (epoxy_is_desktop_gl()) glEnable(GL_FRAMEBUFFER_SRGB);
    glBindFramebuffer(GL_FRAMEBUFFER, display_.fbo);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
    glViewport(0, 0, renderSize_.x, renderSize_.y);
    // glClear obeys the scissor box and the write masks, so anything the last frame left set must
    // be undone before the clear, or parts of the old picture or depth would survive.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Normal blending gives source times alpha plus target times the rest; additive keeps the whole
// target. With alpha 0.25 that is 0.25 source plus 0.75 target, or 0.25 source plus the full
// target. additive has no effect when on is false.
void GlBackend::SetBlend(bool on, bool additive) {
    if (!on) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // The frame's alpha stays opaque: screenshots must not come out see-through.
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

// Binds a texture to a unit and leaves that unit active. A null texture, or one of the wrong kind
// such as a cube in a 2D slot, is replaced by the white texture or the black cube, so a sampler
// does not read an unbound unit.
void GlBackend::BindTexture(int unit, const Texture* texture, GLenum target) {
    const GlTexture* gpu = texture ? cache_->Texture(*texture) : nullptr;
    if (!gpu || gpu->target != target)
        gpu = cache_->Texture(target == GL_TEXTURE_CUBE_MAP ? *blackCube_ : *white_);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, gpu ? gpu->name : 0);
}

// Sets what the mesh, particle and trail programs share: camera, fog, ambient light, sun and
// shadows. The program must be in use already, as it is at each call in the draw methods.
void GlBackend::SetCameraUniforms(GlProgram& p, const PassContext& ctx) {
    const RenderEnvironment& env = ctx.pass->environment;
    p.Set("u_viewProj", ctx.viewProj);
    p.Set("u_cameraPos", ctx.cameraPos);
    p.Set("u_fogOn", env.fog ? 1.0f : 0.0f);
    p.Set("u_fogColor", env.fogColor);
    p.Set("u_fogDensity", env.fogDensity);
    p.Set("u_ambient", env.ambientLight);
    // A direction of zero length would normalise to NaN and spoil all the lighting, so the sun
    // then shines straight down.
    glm::vec3 sun = glm::length(env.sunDirection) > 1e-6f ? glm::normalize(env.sunDirection)
                                                          : glm::vec3(0, -1, 0);
    p.Set("u_sunDir", sun);
    p.Set("u_sunColor", env.sunColor * env.sunIntensity);
    SetShadowUniforms(p, ctx);
}

// Draws one camera's pass over what earlier cameras left in the frame: shadows, sky, opaque
// meshes, then everything blended. A pass without effects goes straight into the frame's target.
// With effects it goes into a target of its own, is resolved into post_[0] if it was multisampled,
// and ApplyEffects puts the result back. Later cameras can therefore build on the frame either
// way.
void GlBackend::DrawCamera(const CameraPass& pass) {
    CountPass(pass);
    glm::ivec4 rect = ViewportPixels(pass.view.viewport, renderSize_);
    if (rect.z <= 0 || rect.w <= 0) return;

    PassContext ctx;
    ctx.pass = &pass;
    ctx.viewProj = pass.view.projection * pass.view.view;
    ctx.cameraPos = pass.view.position();
    const glm::mat4& v = pass.view.view;
    // The rows of a view matrix are the camera's axes in world space, and glm indexes by column
    // first, so row 0 is v[0][0], v[1][0], v[2][0]. Particles are spread along these two axes to
    // face the camera.
    ctx.cameraRight = glm::normalize(glm::vec3(v[0][0], v[1][0], v[2][0]));
    ctx.cameraUp = glm::normalize(glm::vec3(v[0][1], v[1][1], v[2][1]));
    // Negative when the view mirrors the world, which reverses the winding of triangles on screen.
    // DrawMesh combines it with the sign of the model matrix.
    ctx.viewHandedness = glm::determinant(glm::mat3(v)) < 0.0f ? -1.0f : 1.0f;

    bool effects = !pass.effects.empty();
    GLuint target = drawFbo();
    if (effects) {
        // post_[0] alone has depth, because a pass without MSAA is drawn into it; the other two
        // only receive full-screen effects. EnsureTargets frees all three when the size changes,
        // so finding fbo at zero also means they are to be made anew.
        if (!post_[0].fbo) {
            CreateTarget(post_[0], renderSize_, true, true);
            CreateTarget(post_[1], renderSize_, false, true);
            CreateTarget(post_[2], renderSize_, false, true);
        }
        // With MSAA the pass is drawn multisampled and resolved before its effects run.
        if (samples_ > 0 && !postMs_.fbo) CreateMultisampleTarget(postMs_, renderSize_, samples_);
        // Where the multisampled target could not be made, the pass is drawn straight into
        // post_[0].
        target = postMs_.fbo ? postMs_.fbo : post_[0].fbo;
        // A camera that keeps what is below it starts from the frame drawn so far.
        if (pass.view.clear == CameraClear::Depth || pass.view.clear == CameraClear::Nothing) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            GLbitfield bits = GL_COLOR_BUFFER_BIT;
            if (pass.view.clear == CameraClear::Nothing) bits |= GL_DEPTH_BUFFER_BIT;
            glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, rect.x, rect.y,
                              rect.x + rect.z, rect.y + rect.w, bits, GL_NEAREST);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    // glClear ignores the viewport, so it is the scissor box that keeps this camera's clear from
    // wiping the rest of the frame.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glDepthMask(GL_TRUE);

    const RenderEnvironment& env = pass.environment;
    // A camera that asks for a sky without having a skybox material shows its clear colour.
    bool drawSky = pass.view.clear == CameraClear::Skybox && env.skybox;
    switch (pass.view.clear) {
        case CameraClear::Skybox:
        case CameraClear::SolidColor: {
            // A display colour, cleared into a frame of linear light.
            glm::vec3 c = LinearFromDisplay(glm::vec3(pass.view.clearColor));
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    DrawShadows(ctx);
    // Set again so that the colour pass does not depend on the framebuffer, viewport and scissor
    // state DrawShadows leaves behind.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    if (drawSky) DrawSky(ctx);

    // Opaque first in submission order, then everything blended from far to near.
    struct Blended {
        float distance;
        int kind;  // 0 mesh, 1 particles, 2 trail
        std::size_t index;
    };
    // kind says which list of the pass index refers to: items, particles or trails. One common
    // list lets smoke, glass and trails be sorted among each other.
    std::vector<Blended> blended;
    for (std::size_t i = 0; i < pass.items.size(); ++i) {
        const DrawItem& item = pass.items[i];
        if (!item.mesh || !item.material) continue;
        if (item.material->transparent()) {
            // Sorted by the centre of the bounds in world space. Whole items are ordered, not
            // their triangles, so large or crossing transparent meshes can still blend in the
            // wrong order.
            glm::vec3 c = glm::vec3(item.model * glm::vec4(item.mesh->bounds.center(), 1.0f));
            blended.push_back({glm::distance(c, ctx.cameraPos), 0, i});
            continue;
        }
        DrawMesh(ctx, item);
    }
    for (std::size_t i = 0; i < pass.particles.size(); ++i) {
        const auto& ps = pass.particles[i].particles;
        if (ps.empty()) continue;
        // A batch sorts by the mean position of its particles; empty batches are skipped above, so
        // the division is never by zero.
        glm::vec3 c(0.0f);
        for (const BillboardParticle& p : ps) c += p.position;
        blended.push_back({glm::distance(c / float(ps.size()), ctx.cameraPos), 1, i});
    }
    for (std::size_t i = 0; i < pass.trails.size(); ++i) {
        const auto& pts = pass.trails[i].points;
        // DrawTrail divides by the number of points less one and needs two points for a ribbon, so
        // shorter trails must not reach it.
        if (pts.size() < 2) continue;
        blended.push_back({glm::distance(pts.back().position, ctx.cameraPos), 2, i});
    }
    // The sort is stable, so things at equal distance keep meshes before particles before trails
    // and do not swap from one frame to the next.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    for (const Blended& b : blended) {
        if (b.kind == 0)
            DrawMesh(ctx, pass.items[b.index]);
        else if (b.kind == 1)
            DrawParticles(ctx, pass.particles[b.index]);
        else
            DrawTrail(ctx, pass.trails[b.index]);
    }
    // The blended draws switch depth writes off, and a depth clear does nothing while they are
    // off.
    glDepthMask(GL_TRUE);
    SetBlend(false);

    // The last leaf mesh may have left this on, and it would turn the alpha of the effect passes
    // into coverage.
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    if (effects) {
        // The effects sample their source as a texture, which the multisampled renderbuffer cannot
        // be, so it is resolved first. The original target is still passed on, because the depth
        // of the pass is there.
        if (target != post_[0].fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, post_[0].fbo);
            glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, rect.x, rect.y,
                              rect.x + rect.z, rect.y + rect.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        ApplyEffects(pass, rect, target);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Fills the camera's rectangle behind everything else. It runs before the meshes and writes no
// depth, so whatever is drawn later covers it.
void GlBackend::DrawSky(const PassContext& ctx) {
    GlProgram* p = programs_["sky"].get();
    if (!p) return;
    const Material& m = *ctx.pass->environment.skybox;
    const RenderEnvironment& env = ctx.pass->environment;
    p->Use();
    // The sky turns with the camera but never moves with it.
    glm::mat4 rotation = glm::mat4(glm::mat3(ctx.pass->view.view));
    // The inverse turns a point on the screen back into a view direction. With the translation
    // removed from the view, the camera sits at the origin, which is why u_cameraPos is zero here.
    p->Set("u_invViewProj", glm::inverse(ctx.pass->view.projection * rotation));
    p->Set("u_cameraPos", glm::vec3(0.0f));
    std::shared_ptr<Texture> cube = m.GetTexture("_Cube");
    // Without a "_Cube" texture the main texture serves, provided it is a cube map. If neither is
    // there, u_hasCube is 0 and the gradient colours below are still set for the shader.
    if (!cube && m.mainTexture && m.mainTexture->cube) cube = m.mainTexture;
    p->Set("u_cube", 1);
    BindTexture(1, cube.get(), GL_TEXTURE_CUBE_MAP);
    p->Set("u_hasCube", cube ? 1.0f : 0.0f);
    p->Set("u_cubeBasis", cubeBasis_);
    p->Set("u_tint", m.GetColor("_Tint", m.color));
    p->Set("u_skyColor", m.GetColor("_SkyColor", {0.32f, 0.52f, 0.82f, 1.0f}));
    p->Set("u_horizonColor", m.GetColor("_HorizonColor", {0.78f, 0.84f, 0.90f, 1.0f}));
    p->Set("u_groundColor", m.GetColor("_GroundColor", {0.36f, 0.34f, 0.30f, 1.0f}));
    p->Set("u_exponent", m.GetFloat("_Exponent", 0.6f));
    p->Set("u_sunDir", glm::normalize(env.sunDirection));
    p->Set("u_sunColor", env.sunColor * m.GetFloat("_SunIntensity", 1.0f));
    p->Set("u_sunSize", m.GetFloat("_SunSize", 0.0015f));
    p->Set("u_fogOn", env.fog ? 1.0f : 0.0f);
    p->Set("u_fogColor", env.fogColor);
    // Thicker fog hides more of the low sky: the band that takes the fog's colour grows with
    // the density, so heavy snow fog does not end in a line under a dark sky.
    float thickness = std::clamp(env.fogDensity / 0.005f, 0.5f, 3.0f);
    // At a density of 0.005 the factor is 1 and the default band stays 0.12; at 0.01 it is 2 and
    // the band 0.24. The clamp keeps the factor between 0.5 and 3, so it stops growing at 0.015.
    p->Set("u_fogHorizon", m.GetFloat("_FogHorizon", 0.12f) * thickness);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(false);
    DrawFullscreen();
    glDepthMask(GL_TRUE);
}

// Draws a single triangle without vertex buffers; the vertex shader has to make its corners from
// the vertex number. Viewport and scissor box decide which pixels it reaches, so callers set them
// first.
void GlBackend::DrawFullscreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws one submesh with its material. Returns without drawing when the range is empty, the mesh
// has no GPU copy or its shader did not build. The item must have a mesh and a material, which
// DrawCamera checks. Texture units are fixed: 0 for the main texture, 1 for a cube map, 2 to 5 for
// terrain layers and 6 for the splat map.
void GlBackend::DrawMesh(const PassContext& ctx, const DrawItem& item) {
    const Mesh& mesh = *item.mesh;
    const Material& m = *item.material;
    SubMesh sub = mesh.submesh(item.submesh);
    if (sub.indexCount == 0) return;
    const GlMesh* gpu = cache_->Mesh(mesh);
    if (!gpu || gpu->indexCount == 0) return;
    // Both sides are needed: bones from the item and skinning data in the mesh. With one missing,
    // the mesh is drawn rigid.
    bool skinned = !item.bones.empty() && mesh.skinned();
    bool instanced = !item.instances.empty();
    GlProgram* p = MeshProgram(m.shader, skinned, instanced);
    if (!p) return;
    p->Use();
    SetCameraUniforms(*p, ctx);
    p->Set("u_model", item.model);
    p->Set("u_color", m.color);
    p->Set("u_emission", m.emissionColor);
    // Tiling in xy and offset in zw.
    p->Set("u_uvTransform", glm::vec4(m.mainTextureScale, m.mainTextureOffset));
    p->Set("u_cutoff", m.GetFloat("_Cutoff", 0.0f));
    p->Set("u_rim", m.GetFloat("_Rim", m.shader == ShaderKind::Emissive ? 1.0f : 0.0f));
    p->Set("u_mainTex", 0);
    BindTexture(0, m.mainTexture.get());
    SetWindUniforms(*p, m);
    if (m.shader == ShaderKind::Transparent) {
        const RenderEnvironment& env = ctx.pass->environment;
        // Material switches are stored as floats, so 0.5 and above counts as on.
        bool water = m.GetFloat("_Water", 0.0f) >= 0.5f;
        p->Set("u_water", water ? 1.0f : 0.0f);
        p->Set("u_waterTime", time_);
        std::shared_ptr<Texture> cube;
        // The same defaults as in DrawSky, so water mirrors the colours of a sky whose material
        // does not set them.
        glm::vec4 zenith{0.32f, 0.52f, 0.82f, 1.0f}, horizon{0.78f, 0.84f, 0.90f, 1.0f};
        if (water && env.skybox) {
            cube = env.skybox->GetTexture("_Cube");
            if (!cube && env.skybox->mainTexture && env.skybox->mainTexture->cube)
                cube = env.skybox->mainTexture;
            zenith = env.skybox->GetColor("_SkyColor", zenith);
            horizon = env.skybox->GetColor("_HorizonColor", horizon);
        }
        // In fog the reflected horizon moves halfway toward the fog colour, to stay close to what
        // is seen above the water.
        if (env.fog) horizon = glm::mix(horizon, env.fogColor, 0.5f);
        p->Set("u_skyZenith", zenith);
        p->Set("u_skyHorizon", horizon);
        p->Set("u_cube", 1);
        BindTexture(1, cube.get(), GL_TEXTURE_CUBE_MAP);
        // A "_Cube" entry that is not a cube map counts as missing; BindTexture has then bound the
        // black cube in its place.
        p->Set("u_hasCube", cube && cube->cube ? 1.0f : 0.0f);
        p->Set("u_cubeBasis", cubeBasis_);
    }
    if (m.shader == ShaderKind::ScopeLens) {
        std::shared_ptr<Texture> cube = m.GetTexture("_Cube");
        p->Set("u_cube", 1);
        BindTexture(1, cube.get(), GL_TEXTURE_CUBE_MAP);
        p->Set("u_hasCube", cube && cube->cube ? 1.0f : 0.0f);
        p->Set("u_reflectivity", m.GetFloat("_Reflectivity", 0.35f));
        p->Set("u_cubeBasis", cubeBasis_);
    }
    if (m.shader == ShaderKind::Terrain) {
        glm::vec4 colors[4], on(0.0f), tiling;
        static const char* kLayer[4] = {"_Layer0", "_Layer1", "_Layer2", "_Layer3"};
        static const char* kUnit[4] = {"u_layer0", "u_layer1", "u_layer2", "u_layer3"};
        for (int i = 0; i < 4; ++i) {
            std::string base = kLayer[i];
            std::shared_ptr<Texture> tex = m.GetTexture(base);
            if (i == 0 && !tex) tex = m.mainTexture;
            bool hasColor = m.colors.count(base + "Color") > 0;
            // Layer 0 is the ground and is on in every case. Another layer counts once the
            // material gives it a texture or a colour, so unused layers add nothing.
            on[i] = (i == 0 || tex || hasColor) ? 1.0f : 0.0f;
            colors[i] = m.GetColor(base + "Color", glm::vec4(1.0f));
            tiling[i] = m.GetFloat(base + "Tiling", 1.0f);
            p->Set(kUnit[i], 2 + i);
            // A layer with a colour but no texture gets the white texture here.
            BindTexture(2 + i, tex.get());
        }
        // The uniform is an array of four vec4, filled in one call from the start of colors.
        glUniform4fv(p->Location("u_layerColor"), 4, &colors[0][0]);
        p->Set("u_layerOn", on);
        p->Set("u_layerTiling", tiling);
        std::shared_ptr<Texture> splat = m.GetTexture("_Splat");
        p->Set("u_splat", 6);
        BindTexture(6, splat.get());
        p->Set("u_useSplat", splat ? 1.0f : 0.0f);
        // The defaults put the height bands a million units up and down, where ordinary ground
        // never reaches, so they stay out of use until a material sets them. Start and end differ
        // by 1, so a blend between them has a width.
        p->Set("u_heightBlend",
               glm::vec4(m.GetFloat("_HighStart", 1e6f), m.GetFloat("_HighEnd", 1e6f + 1.0f),
                         m.GetFloat("_LowStart", -1e6f - 1.0f), m.GetFloat("_LowEnd", -1e6f)));
        p->Set("u_slopeBlend",
               glm::vec2(m.GetFloat("_SlopeStart", 0.25f), m.GetFloat("_SlopeEnd", 0.45f)));
    }
    if (skinned) SetBones(*p, item);

    bool blended = m.transparent();
    // Leaf cards: with MSAA their cut edge becomes coverage, smooth instead of stair-stepped.
    bool coverage = samples_ > 0 && !blended && m.GetFloat("_Cutoff", 0.0f) > 0.0f;
    p->Set("u_alphaToCoverage", coverage ? 1.0f : 0.0f);
    if (coverage)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so geometry drawn a second time in the same place still shows.
    glDepthFunc(GL_LEQUAL);
    // Blended surfaces are hidden by opaque ones but write no depth, so they do not cut away
    // blended things drawn after them.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    SetBlend(blended, m.shader == ShaderKind::Emissive || m.GetFloat("_Additive") >= 0.5f);
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // A mirrored model (negative scale) or view turns its triangles around on screen.
        float handed = glm::determinant(glm::mat3(item.model)) * ctx.viewHandedness;
        // The two signs multiply: a model scaled by (-1, 1, 1) in a mirrored view comes out
        // positive and keeps the usual counter-clockwise front.
        glFrontFace(handed < 0.0f ? GL_CW : GL_CCW);
    }

    DrawElements(*gpu, sub, item);
    // Put back so that a mirrored model does not affect the next draw.
    glFrontFace(GL_CCW);
}

void GlBackend::SetWindUniforms(GlProgram& p, const Material& m) {
    // Alpha-cut materials are the grass and leaves: they sway unless told otherwise.
    float fallback = m.GetFloat("_Cutoff", 0.0f) > 0.0f ? 0.03f : 0.0f;
    p.Set("u_time", time_);
    // A "_Wind" of 0 holds a cut-out material still, and a negative value counts as 0.
    p.Set("u_wind", std::max(m.GetFloat("_Wind", fallback), 0.0f));
}

// Uploads the bone matrices for skinning. item.bones must not be empty, which DrawMesh makes sure
// of, since the upload takes the address of the first row. Bones past kMaxBones are left out, and
// the warning comes once per backend, not on each draw.
void GlBackend::SetBones(GlProgram& p, const DrawItem& item) {
    std::size_t count = std::min<std::size_t>(item.bones.size(), kMaxBones);
    if (item.bones.size() > std::size_t(kMaxBones) && !boneWarning_) {
        LogWarning("mesh '{}' has {} bones; only {} are skinned", item.mesh->name,
                   item.bones.size(), kMaxBones);
        boneWarning_ = true;
    }
    // Rows of each bone's affine part: vec4 row r = (m[0][r], m[1][r], m[2][r], m[3][r]).
    std::vector<glm::vec4> rows(count * 3);
    for (std::size_t b = 0; b < count; ++b) {
        // Transposed, the rows become columns that can be copied whole. The fourth row of an
        // affine matrix is always (0, 0, 0, 1), so it is not sent: 60 bones take 180 vec4 and not
        // 240.
        glm::mat4 t = glm::transpose(item.bones[b]);
        rows[b * 3] = t[0];
        rows[b * 3 + 1] = t[1];
        rows[b * 3 + 2] = t[2];
    }
    glUniform4fv(p.Location("u_bones"), GLsizei(rows.size()), &rows[0][0]);
}

// Issues the draw call for one submesh, once or once per instance. Program, uniforms and state
// must be set already.
void GlBackend::DrawElements(const GlMesh& gpu, const SubMesh& sub, const DrawItem& item) {
    bool instanced = !item.instances.empty();
    glBindVertexArray(gpu.vao);
    // With an index buffer bound, GL reads this pointer as a byte offset. Indices are 4 bytes
    // each, so indexStart 30 means offset 120.
    const void* offset = reinterpret_cast<const void*>(std::size_t(sub.indexStart) * 4);
    if (instanced) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(item.instances.size() * sizeof(glm::mat4)),
                     item.instances.data(), GL_STREAM_DRAW);
        // The columns of a mat4 are four vec4, which fill locations 6 to 9. They are set for each
        // draw because the vertex array belongs to the mesh, while instanceVbo_ is shared.
        SetInstanceAttribs(6, 4, sizeof(glm::mat4));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT, offset,
                                GLsizei(item.instances.size()));
        // These settings stay in the mesh's vertex array, so a later draw of it without instances
        // would still fetch from instanceVbo_.
        for (GLuint i = 6; i < 10; ++i) glDisableVertexAttribArray(i);
    } else {
        glDrawElements(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT, offset);
    }
}

// Draws a whole batch in one call, as instances of the unit quad from Init. The particles keep the
// order of the batch; only batches as a whole are sorted. A null material draws plain white,
// untextured and with normal blending.
void GlBackend::DrawParticles(const PassContext& ctx, const ParticleBatch& batch) {
    GlProgram* p = programs_["particles"].get();
    if (!p) return;
    std::vector<ParticleInstance> instances;
    instances.reserve(batch.particles.size());
    for (const BillboardParticle& b : batch.particles)
        instances.push_back({glm::vec4(b.position, b.size), b.color,
                             glm::vec4(b.rotation, 0.0f, 0.0f, 0.0f), glm::vec4(b.stretch, 0.0f)});
    const Material* m = batch.material;
    p->Use();
    SetCameraUniforms(*p, ctx);
    p->Set("u_camRight", ctx.cameraRight);
    p->Set("u_camUp", ctx.cameraUp);
    p->Set("u_color", m ? m->color : glm::vec4(1.0f));
    p->Set("u_hasTexture", m && m->mainTexture ? 1.0f : 0.0f);
    p->Set("u_mainTex", 0);
    BindTexture(0, m ? m->mainTexture.get() : nullptr);
    glEnable(GL_DEPTH_TEST);
    // Particles are tested against the scene's depth but leave none, so their quads do not cut
    // into each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(true, m && m->GetFloat("_Additive") >= 0.5f);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(ParticleInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(instances.size()));
}

// Builds a ribbon with two vertices per point, half a width to either side, so 5 points give 10
// vertices and 8 triangles in one strip. Needs at least two points.
void GlBackend::DrawTrail(const PassContext& ctx, const TrailStrip& trail) {
    GlProgram* p = programs_["trail"].get();
    if (!p) return;
    const auto& pts = trail.points;
    std::vector<TrailVertex> verts;
    verts.reserve(pts.size() * 2);
    glm::vec3 lastSide(0.0f, 1.0f, 0.0f);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // The direction at a point runs from its neighbour before to the one after, which smooths
        // bends. At the ends the point itself stands in for the missing neighbour.
        glm::vec3 ahead = pts[std::min(i + 1, pts.size() - 1)].position;
        glm::vec3 behind = pts[i == 0 ? 0 : i - 1].position;
        glm::vec3 tangent = ahead - behind;
        // The ribbon turns its face to the camera around its own length.
        glm::vec3 side = glm::cross(tangent, ctx.cameraPos - pts[i].position);
        float len = glm::length(side);
        // The cross product vanishes where points coincide or the trail runs straight at the
        // camera. The last side is then used again, so the ribbon neither collapses nor turns into
        // NaN; +Y serves at the first point.
        side = len > 1e-6f ? side / len : lastSide;
        lastSide = side;
        // Runs from 0 at the first point to 1 at the last, by point count and not by length: 5
        // points give 0, 0.25, 0.5, 0.75 and 1.
        float u = float(i) / float(pts.size() - 1);
        glm::vec3 half = side * (pts[i].width * 0.5f);
        verts.push_back({pts[i].position - half, {u, 0.0f}, pts[i].color});
        verts.push_back({pts[i].position + half, {u, 1.0f}, pts[i].color});
    }
    const Material* m = trail.material;
    p->Use();
    SetCameraUniforms(*p, ctx);
    p->Set("u_color", m ? m->color : glm::vec4(1.0f));
    p->Set("u_hasTexture", m && m->mainTexture ? 1.0f : 0.0f);
    p->Set("u_mainTex", 0);
    BindTexture(0, m ? m->mainTexture.get() : nullptr);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(true, m && m->GetFloat("_Additive") >= 0.5f);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(TrailVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(verts.size()));
}

// Runs the pass's effects in order over the picture in post_[0], then puts the result into the
// frame. The three post_ targets take turns, since a texture must not be read while it is being
// drawn into. Viewport and scissor box are still those DrawCamera set for rect.
void GlBackend::ApplyEffects(const CameraPass& pass, const glm::ivec4& rect, GLuint drawnInto) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(false);
    const glm::vec2 full(renderSize_);
    // The textures cover the whole frame, so shaders need to know which part belongs to this
    // camera. The right half of a 1280x720 frame has rect (640, 0, 640, 720) and becomes (0.5, 0,
    // 0.5, 1).
    glm::vec4 uvRect(float(rect.x) / full.x, float(rect.y) / full.y, float(rect.z) / full.x,
                     float(rect.w) / full.y);
    // Index of the target that holds the latest picture. The other two are free to draw into: with
    // current 1, a is 2 and b is 0.
    int current = 0;
    auto others = [&](int& a, int& b) {
        a = (current + 1) % 3;
        b = (current + 2) % 3;
    };
    auto bindSource = [&](GlProgram& p, const char* uniform, int unit, int target) {
        p.Set(uniform, unit);
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, post_[target].color);
    };
    for (const ImageEffect& e : pass.effects) {
        int a, b;
        others(a, b);
        if (e.kind == ImageEffect::Kind::ColorTint) {
            GlProgram* p = programs_["tint"].get();
            // An effect whose program did not build is passed over, and current still points to
            // the picture before it.
            if (!p) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, post_[a].fbo);
            p->Use();
            bindSource(*p, "u_source", 0, current);
            p->Set("u_rect", uvRect);
            p->Set("u_tint", e.color);
            p->Set("u_add", e.add);
            p->Set("u_saturation", e.saturation);
            DrawFullscreen();
            current = a;
        } else {
            GlProgram* blur = programs_["blur"].get();
            GlProgram* focus = programs_["focus"].get();
            if (!blur || !focus) continue;
            // Scales the spacing of the blur samples: a radius of 7 gives steps of one pixel, 14
            // gives two. A negative radius counts as 0.
            float scale = std::max(e.blurRadius, 0.0f) / 7.0f;
            blur->Use();
            glBindFramebuffer(GL_FRAMEBUFFER, post_[a].fbo);
            bindSource(*blur, "u_source", 0, current);
            blur->Set("u_rect", uvRect);
            // The blur is split into a pass along x into a and one along y into b, far cheaper
            // than a square of samples. The steps are in texture units, hence the division by the
            // size.
            blur->Set("u_step", glm::vec2(scale / full.x, 0.0f));
            DrawFullscreen();
            glBindFramebuffer(GL_FRAMEBUFFER, post_[b].fbo);
            bindSource(*blur, "u_source", 0, a);
            blur->Set("u_step", glm::vec2(0.0f, scale / full.y));
            DrawFullscreen();
            // a held just the half-finished blur and can be overwritten now. The sharp picture is
            // still in current and the blurred one in b, and the focus shader mixes the two.
            glBindFramebuffer(GL_FRAMEBUFFER, post_[a].fbo);
            focus->Use();
            bindSource(*focus, "u_source", 0, current);
            bindSource(*focus, "u_blurred", 1, b);
            focus->Set("u_rect", uvRect);
            // Width over height lets the shader keep the sharp area round in a wide picture.
            focus->Set("u_aspect", float(rect.z) / float(std::max(rect.w, 1)));
            focus->Set("u_focus", glm::vec2(e.focusRadius, e.focusFalloff));
            DrawFullscreen();
            current = a;
        }
    }
    // The finished picture goes back into the frame, with the pass's depth for later cameras.
    if (sceneMs_.fbo) {
        // A blit may not write a multisampled frame (GLES 3): the picture is drawn into it.
        GlProgram* copy = programs_["copy"].get();
        glBindFramebuffer(GL_FRAMEBUFFER, sceneMs_.fbo);
        if (copy) {
            copy->Use();
            bindSource(*copy, "u_source", 0, current);
            copy->Set("u_rect", uvRect);
            DrawFullscreen();
        }
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, post_[current].fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
        glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, rect.x, rect.y,
                          rect.x + rect.z, rect.y + rect.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawnInto);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo());
    glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, rect.x, rect.y,
                      rect.x + rect.z, rect.y + rect.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
    glDepthMask(GL_TRUE);
}

// Draws the ImGui draw lists over the composed picture. Returns early when there is nothing to
// draw or the area is empty, as with a minimised window; EndFrame then does the composing.
void GlBackend::DrawUi(const ImDrawData* data) {
    CountUi(data);
    if (!data || !data->Valid || data->CmdListsCount == 0) return;
    GlProgram* p = programs_["ui"].get();
    if (!p) return;
    int fbW = int(data->DisplaySize.x * data->FramebufferScale.x);
    int fbH = int(data->DisplaySize.y * data->FramebufferScale.y);
    if (fbW <= 0 || fbH <= 0) return;

    // Draw commands without a texture use the font atlas of the current ImGui context.
    if (ImGui::GetCurrentContext()) {
        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
        // The atlas is uploaded again only when ImGui hands out another pixel buffer or another
        // size, and not on every frame.
        if (pixels && (pixels != fontPixels_ || !fontTexture_ || fontTexture_->width() != w ||
                       fontTexture_->height() != h)) {
            Image img(w, h);
            std::memcpy(img.rgba.data(), pixels, std::size_t(w) * h * 4);
            fontTexture_ = Texture::FromImage(std::move(img), "font atlas");
            fontTexture_->mipmaps = false;
            fontTexture_->wrap = TextureWrap::Clamp;
            fontPixels_ = pixels;
        }
    }

    // The interface draws over the finished picture, at the frame's own size.
    Compose();
    glBindFramebuffer(GL_FRAMEBUFFER, display_.fbo);
    glViewport(0, 0, fbW, fbH);
    SetBlend(true);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    p->Use();
    float L = data->DisplayPos.x, R = L + data->DisplaySize.x;
    float T = data->DisplayPos.y, B = T + data->DisplaySize.y;
    // Maps DisplayPos to the top left corner of the screen: x = L gives -1 and y = T gives +1.
    // ImGui's y grows downward, so the y scale is negative.
    glm::mat4 ortho(2.0f / (R - L), 0, 0, 0, 0, 2.0f / (T - B), 0, 0, 0, 0, -1.0f, 0,
                    (R + L) / (L - R), (T + B) / (B - T), 0, 1.0f);
    p->Set("u_projection", ortho);
    p->Set("u_texture", 0);
    glBindVertexArray(uiVao_);
    ImVec2 clipOff = data->DisplayPos, clipScale = data->FramebufferScale;
    // ImDrawIdx is 16 or 32 bits wide, depending on how ImGui is configured.
    GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must
                // not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            float x1 = (cmd.ClipRect.x - clipOff.x) * clipScale.x;
            float y1 = (cmd.ClipRect.y - clipOff.y) * clipScale.y;
            float x2 = (cmd.ClipRect.z - clipOff.x) * clipScale.x;
            float y2 = (cmd.ClipRect.w - clipOff.y) * clipScale.y;
            // A clip rectangle without area shows nothing, and glScissor rejects negative sizes.
            if (x2 <= x1 || y2 <= y1 || cmd.ElemCount == 0) continue;
            // ImGui measures from the top and GL from the bottom. With a height of 720, a clip
            // from y 100 to 300 becomes a scissor box at 420, 200 high.
            glScissor(int(x1), int(fbH - y2), int(x2 - x1), int(y2 - y1));
            // Whoever fills in TextureId must give a pointer to a Texture that lives until this
            // draw. Null means the font atlas.
            const auto* texture = static_cast<const Texture*>(cmd.TextureId);
            BindTexture(0, texture ? texture : fontTexture_.get());
            const void* offset =
                reinterpret_cast<const void*>(std::size_t(cmd.IdxOffset) * sizeof(ImDrawIdx));
            if (cmd.VtxOffset != 0 && epoxy_is_desktop_gl())
                glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType, offset,
                                         GLint(cmd.VtxOffset));
            else
                glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType, offset);
        }
    }
    // Blits obey the scissor box as well, so the last clip rectangle would otherwise crop the copy
    // to the window in EndFrame.
    glDisable(GL_SCISSOR_TEST);
    SetBlend(false);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glViewport(0, 0, size_.x, size_.y);
}

// Only notes the path; the file is written at the next EndFrame, when the picture is complete. A
// second request before then replaces the first.
void GlBackend::RequestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
    screenshotWritten_ = false;
    screenshotError_.clear();
}

// Finishes the frame: composes it if DrawUi did not, writes a requested screenshot, then shows the
// picture. The screenshot is read from display_, so it has the frame's size and not the window's.
void GlBackend::EndFrame() {
    Compose();
    if (!screenshotPath_.empty()) {
        std::string error;
        if (WritePng(ReadPixels(), screenshotPath_, &error)) {
            Log("screenshot written: {} ({}x{})", screenshotPath_, size_.x, size_.y);
            screenshotWritten_ = true;
        } else {
            screenshotError_ = error;
            LogError("screenshot {} failed: {}", screenshotPath_, error);
        }
        // Cleared after a failure too, so each request is tried once and not repeated every frame.
        screenshotPath_.clear();
    }
    if (window_ && !window_->offscreen()) {
        glm::ivec2 out = window_->drawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, display_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Framebuffer 0 is the window. When its size differs from the frame's, the picture is
        // stretched with smoothing; at equal size it is copied pixel for pixel.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, out.x, out.y, GL_COLOR_BUFFER_BIT,
                          out == size_ ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
        window_->Swap();
    } else {
        // Offscreen: let the frame finish so the time measured is the frame's.
        glFinish();
    }
    // Driver errors are looked for now and then (glGetError may stall the pipeline) and said
    // once each, so a broken draw shows in the log without flooding it.
    if (stats_.frame <= 3 || stats_.frame % 600 == 0) {
        // glGetError returns one pending error per call, so it is called until none is left.
        for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
            if (reportedErrors_.insert(err).second)
                LogWarning("OpenGL error {:#x} in frame {}", err, stats_.frame);
        }
    }
    FinishStats();
}

// Returns the display target as an image with its top row first, or an empty image before the
// first frame. The copy waits for the GPU to finish drawing, so it is too slow for regular use in
// a frame.
Image GlBackend::ReadPixels() {
    if (!display_.fbo) return {};
    if (window_) window_->MakeCurrent();
    Image img(size_.x, size_.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, display_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // OpenGL's rows start at the bottom; images start at the top.
    std::size_t row = std::size_t(size_.x) * 4;
    // Row 0 of the image comes from the last row read, and so on up.
    for (int y = 0; y < size_.y; ++y)
        std::memcpy(&img.rgba[std::size_t(y) * row], &raw[std::size_t(size_.y - 1 - y) * row], row);
    // Alpha is the fourth byte of each pixel and is forced to opaque.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
    return img;
}

// Opens a window and builds a backend that owns it. Returns null when either step fails; error may
// be null and is written here only if given.
std::unique_ptr<GlBackend> CreateWindowBackend(const WindowOptions& options, std::string* error) {
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(options, error);
    if (!window) return nullptr;
    // Taken before the window is moved into the backend, since window is null from then on and
    // both messages below need the text.
    std::string description = window->glDescription();
    auto backend = std::make_unique<GlBackend>(std::move(window));
    if (!backend->ok()) {
        if (error) *error = "the renderer's shaders do not build on " + description;
        // Leaving here destroys the backend, and the window it owns with it.
        return nullptr;
    }
    Log("renderer: OpenGL {}{}", description, options.offscreen ? " (offscreen)" : "");
    return backend;
}

}  // namespace engine::gl
