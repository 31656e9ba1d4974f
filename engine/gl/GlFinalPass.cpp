// The final pass of the OpenGL renderer: the scene's linear light, already rolled off by the
// filmic curve in the lit shaders, is encoded for the screen (the exact sRGB curve) and scaled
// up from the resolution the quality level draws at to the frame's size. Where no MSAA was
// drawn (the low level, or a device without it) an edge filter smooths the stair-steps: it
// finds where brightness changes sharply, and blends along the edge, not across it.
#include "engine/core/Log.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/gl/GlShaderSources.hpp"

namespace engine::gl {

namespace {

constexpr const char* kFinalFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;   // linear light, sampled decoded
uniform vec2 u_texel;        // one scene texel in texture space
uniform float u_edgeFilter;  // 1: smooth the edges
layout(location = 0) out vec4 o_color;

vec3 encode(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
vec3 tap(vec2 uv) { return encode(texture(u_scene, uv).rgb); }
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec3 centre = tap(v_uv);
    if (u_edgeFilter < 0.5) {
        o_color = vec4(centre, 1.0);
        return;
    }
    float lNW = luma(tap(v_uv + vec2(-1.0, -1.0) * u_texel));
    float lNE = luma(tap(v_uv + vec2(1.0, -1.0) * u_texel));
    float lSW = luma(tap(v_uv + vec2(-1.0, 1.0) * u_texel));
    float lSE = luma(tap(v_uv + vec2(1.0, 1.0) * u_texel));
    float lM = luma(centre);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    // Flat areas and faint texture detail stay as drawn.
    if (lMax - lMin < max(0.0312, lMax * 0.125)) {
        o_color = vec4(centre, 1.0);
        return;
    }
    // Along the edge: across the steepest change of brightness.
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.25 * 0.125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 inner = 0.5 * (tap(v_uv + dir * (1.0 / 3.0 - 0.5)) + tap(v_uv + dir * (2.0 / 3.0 - 0.5)));
    vec3 outer = inner * 0.5 + 0.25 * (tap(v_uv - dir * 0.5) + tap(v_uv + dir * 0.5));
    float lOuter = luma(outer);
    // The wide blend when it stays within the neighbourhood, else the narrow one.
    o_color = vec4((lOuter < lMin || lOuter > lMax) ? inner : outer, 1.0);
}
)";

}  // namespace

std::string GlBackend::FinalFragment() {
    return kFinalFragment;
}

void GlBackend::Compose() {
    if (composed_ || !display_.fbo) return;
    composed_ = true;
    ResolveFrame();
    GlProgram* p = programs_["final"].get();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    SetBlend(false);
    // What follows (the interface, the window) is in display values already.
    if (epoxy_is_desktop_gl()) glDisable(GL_FRAMEBUFFER_SRGB);
    if (!p) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, display_.fbo);
        glBlitFramebuffer(0, 0, renderSize_.x, renderSize_.y, 0, 0, size_.x, size_.y,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, display_.fbo);
        glViewport(0, 0, size_.x, size_.y);
        p->Use();
        p->Set("u_scene", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene_.color);
        p->Set("u_texel", 1.0f / glm::vec2(renderSize_));
        p->Set("u_edgeFilter", samples_ == 0 ? 1.0f : 0.0f);
        // Not counted with the frame's draws: a fixed cost, like the resolve it follows.
        DrawFullscreen();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, display_.fbo);
    glViewport(0, 0, size_.x, size_.y);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
