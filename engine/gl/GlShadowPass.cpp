// Sun shadows of the OpenGL renderer: the cascades of a camera pass drawn into a depth array,
// read back by every lit surface through sunShadow() in the shaders.
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/gl/GlBackend.hpp"
#include "engine/gl/GlShaderSources.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::gl {

namespace {

// Whether an item throws a shadow: solid lit things. Terrain is left out (its hills would
// only shadow themselves at this sun, at the cost of the biggest mesh drawn again).
bool CastsShadow(const DrawItem& item) {
    if (!item.mesh || !item.material || item.material->transparent()) return false;
    ShaderKind k = item.material->shader;
    return k == ShaderKind::Lit && item.material->GetFloat("_NoShadow", 0.0f) < 0.5f;
}

// Whether a box in model space, seen through m, reaches into the cascade (clip -1..1).
bool BoxInCascade(const Bounds& b, const glm::mat4& m, float padShare) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int c = 0; c < 8; ++c) {
        glm::vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y,
                         (c & 4) ? b.max.z : b.min.z);
        glm::vec4 p = m * glm::vec4(corner, 1.0f);
        lo = glm::min(lo, glm::vec3(p));
        hi = glm::max(hi, glm::vec3(p));
    }
    float pad = padShare * (hi.x - lo.x);
    return hi.x >= -1.0f - pad && lo.x <= 1.0f + pad && hi.y >= -1.0f - pad && lo.y <= 1.0f + pad &&
           hi.z >= -1.0f && lo.z <= 1.0f;
}

// Whether the item reaches into the cascade. Small things (grass, pebbles) throw a shadow
// only in the nearest cascade: further out it would be under a texel and cost a draw.
bool InCascade(const DrawItem& item, const ShadowCascade& cascade, bool nearest) {
    const Bounds& b = item.mesh->bounds;
    glm::vec3 scale(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                    glm::length(glm::vec3(item.model[2])));
    float size = glm::length(b.size() * scale);
    if (!nearest && size < 1.5f) return false;
    if (item.instances.empty())
        // Skinned animals move away from their bind pose: a little room.
        return BoxInCascade(b, cascade.viewProj * item.model, item.bones.empty() ? 0.0f : 0.5f);
    // A group of props: the box around every copy's place, grown by one copy's size.
    Bounds places{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (const glm::mat4& instance : item.instances) {
        glm::vec3 at(instance[3]);
        places.min = glm::min(places.min, at);
        places.max = glm::max(places.max, at);
    }
    float reach = glm::length(b.size()) + glm::length(glm::max(glm::abs(b.min), glm::abs(b.max)));
    places.min -= glm::vec3(reach);
    places.max += glm::vec3(reach);
    return BoxInCascade(places, cascade.viewProj * item.model, 0.0f);
}

}  // namespace

GlProgram* GlBackend::DepthProgram(bool skinned, bool instanced) {
    std::string key =
        std::string("depth") + (skinned ? ":skinned" : "") + (instanced ? ":instanced" : "");
    std::string defines;
    if (skinned) defines += "#define SKINNED\n";
    if (instanced) defines += "#define INSTANCED\n";
    return Program(key, defines, shaders::kMeshVertex, shaders::kDepthFragment);
}

void GlBackend::FreeShadowMaps() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowResolution_ = shadowLayers_ = 0;
}

void GlBackend::EnsureShadowMaps(int resolution, int layers) {
    if (shadowTexture_ && resolution == shadowResolution_ && layers == shadowLayers_) return;
    FreeShadowMaps();
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTexture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT24, resolution, resolution, layers, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    shadowResolution_ = resolution;
    shadowLayers_ = layers;
}

void GlBackend::DrawShadows(PassContext& ctx) {
    const CameraPass& pass = *ctx.pass;
    ctx.shadows = {};
    bool anyCaster = std::any_of(pass.items.begin(), pass.items.end(), CastsShadow);
    if (!anyCaster) return;
    auto started = std::chrono::steady_clock::now();
    ShadowQuality quality = ShadowQualityFor(QualitySettings::GetQualityLevel());
    ShadowCascades cascades = FitCascades(pass.view, pass.environment.sunDirection, quality);
    if (cascades.count == 0) return;
    // The engine's own part: which items each cascade draws (the rest is the driver's).
    std::vector<std::size_t> casters[kMaxCascades];
    for (int c = 0; c < cascades.count; ++c) {
        const ShadowCascade& cascade = cascades.cascades[std::size_t(c)];
        for (std::size_t i = 0; i < pass.items.size(); ++i)
            if (CastsShadow(pass.items[i]) && InCascade(pass.items[i], cascade, c == 0))
                casters[c].push_back(i);
    }
    stats_.shadowMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    EnsureShadowMaps(quality.resolution, kMaxCascades);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, quality.resolution, quality.resolution);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Leaves and thin boards are seen from both sides by the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    SetBlend(false);
    for (int c = 0; c < cascades.count; ++c) {
        const ShadowCascade& cascade = cascades.cascades[std::size_t(c)];
        glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, shadowTexture_, 0, c);
        if (c == 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            LogWarning("shadow map {}x{} cannot be drawn into; no sun shadows", quality.resolution,
                       quality.resolution);
            cascades.count = 0;
            break;
        }
        glClear(GL_DEPTH_BUFFER_BIT);
        for (std::size_t index : casters[c]) {
            const DrawItem& item = pass.items[index];
            const Mesh& mesh = *item.mesh;
            SubMesh sub = mesh.submesh(item.submesh);
            const GlMesh* gpu = sub.indexCount ? cache_->Mesh(mesh) : nullptr;
            if (!gpu || gpu->indexCount == 0) continue;
            bool skinned = !item.bones.empty() && mesh.skinned();
            bool instanced = !item.instances.empty();
            GlProgram* p = DepthProgram(skinned, instanced);
            if (!p) continue;
            const Material& m = *item.material;
            p->Use();
            p->Set("u_viewProj", cascade.viewProj);
            p->Set("u_model", item.model);
            p->Set("u_uvTransform", glm::vec4(m.mainTextureScale, m.mainTextureOffset));
            p->Set("u_color", m.color);
            p->Set("u_cutoff", m.GetFloat("_Cutoff", 0.0f));
            p->Set("u_mainTex", 0);
            BindTexture(0, m.mainTexture.get());
            SetWindUniforms(*p, m);
            if (skinned) SetBones(*p, item);
            DrawElements(*gpu, sub, item);
            ++stats_.drawCalls;
            stats_.triangles += std::int64_t(sub.indexCount / 3) *
                                std::int64_t(instanced ? item.instances.size() : 1);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ctx.shadows = cascades;
}

void GlBackend::SetShadowUniforms(GlProgram& p, const PassContext& ctx) {
    // The shadow sampler always has a unit of its own: two sampler types on one unit is an
    // error at draw time even when the shader never reads one of them.
    p.Set("u_shadowMap", 7);
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D_ARRAY, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    const ShadowCascades& s = ctx.shadows;
    p.Set("u_shadowCount", float(s.count));
    if (s.count == 0) return;
    // Clip space -1..1 to texture space 0..1.
    glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    glm::mat4 matrices[kMaxCascades];
    glm::vec4 far(1e30f), texel(0.0f);
    for (int c = 0; c < s.count; ++c) {
        matrices[c] = bias * s.cascades[std::size_t(c)].viewProj;
        far[c] = s.cascades[std::size_t(c)].farDistance;
        texel[c] = s.cascades[std::size_t(c)].texelWorld;
    }
    glUniformMatrix4fv(p.Location("u_shadowMatrix"), s.count, GL_FALSE, &matrices[0][0][0]);
    p.Set("u_cascadeFar", far);
    p.Set("u_cascadeTexel", texel);
    p.Set("u_shadowTexel", 1.0f / float(std::max(shadowResolution_, 1)));
}

}  // namespace engine::gl
