/*
 * Copies meshes and textures to the GPU when they are first asked for, and again when their
 * version differs from the one stored with the copy. Mesh and Texture find the entry by resource
 * id and let Upload refill it, reusing its GL names where possible. When a resource is destroyed a
 * callback only notes its id under a mutex; CollectReleased later deletes the GL objects, so it
 * has to run with the context current, as do the uploads and the destructor.
 */
#include "engine/gl/GlResourceCache.hpp"

#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine::gl {
namespace {

// Interleaved vertex as the mesh shaders read it (attribute locations 0..5).
struct Vertex {
    // The fields pack without padding: offsets 0, 12, 24, 32, 36 and 44, 60 bytes a vertex.
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
    std::uint16_t joints[4];
    float weights[4];
};

}  // namespace

GlResourceCache::GlResourceCache() {
    subscription_ = SubscribeResourceReleases([this](ResourceId id) {
        // A resource may be destroyed on a thread without a GL context, so the id is only queued
        // here.
        std::lock_guard lock(releasedMutex_);
        released_.push_back(id);
    });
    // Anisotropic filtering keeps distant ground sharp for almost nothing on a GPU, but a
    // software rasteriser pays for every extra sample: there a frame took 35 times longer.
    const GLubyte* renderer = glGetString(GL_RENDERER);
    std::string name = renderer ? reinterpret_cast<const char*>(renderer) : "";
    bool software = name.find("llvmpipe") != std::string::npos ||
                    name.find("softpipe") != std::string::npos ||
                    name.find("SwiftShader") != std::string::npos;
    if (!software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
        // Where this block is skipped the value stays 1, which Upload reads as no anisotropic
        // filtering.
        maxAnisotropy_ = std::min(maxAnisotropy_, 8.0f);
    }
}

GlResourceCache::~GlResourceCache() {
    // Comes first because the callback holds this and must not run once the members are gone.
    UnsubscribeResourceReleases(subscription_);
    for (auto& [id, gpu] : meshes_) Free(gpu);
    for (auto& [id, gpu] : textures_) Free(gpu);
}

void GlResourceCache::CollectReleased() {
    std::vector<ResourceId> ids;
    {
        std::lock_guard lock(releasedMutex_);
        // Swapping the list out keeps the lock short: the GL deletes below do not hold up threads
        // that are releasing resources.
        ids.swap(released_);
    }
    for (ResourceId id : ids) {
        // A resource that was never uploaded is in neither map and is passed over.
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            Free(it->second);
            meshes_.erase(it);
        } else if (auto t = textures_.find(id); t != textures_.end()) {
            Free(t->second);
            textures_.erase(t);
        }
    }
}

const GlMesh* GlResourceCache::Mesh(const engine::Mesh& mesh) {
    // Creates an empty entry on first use. Adding other entries does not move it, so the returned
    // pointer holds until this one is erased.
    GlMesh& gpu = meshes_[mesh.resourceId()];
    if (gpu.version != mesh.version()) {
        std::string problem = mesh.Validate();
        if (!problem.empty()) {
            if (gpu.version == 0) LogError("cannot draw {}", problem);
            // Noting the version of an invalid mesh too saves validating it again on each request;
            // with no indices there is nothing to draw until the mesh changes.
            gpu.version = mesh.version();
            gpu.indexCount = 0;
            return &gpu;
        }
        Upload(mesh, gpu);
    }
    return &gpu;
}

const GlTexture* GlResourceCache::Texture(const engine::Texture& texture) {
    GlTexture& gpu = textures_[texture.resourceId()];
    if (gpu.version != texture.version()) Upload(texture, gpu);
    // Null until an upload has succeeded. A texture that later loses its pixels keeps its earlier
    // GL copy.
    return gpu.name ? &gpu : nullptr;
}

void GlResourceCache::Upload(const engine::Mesh& mesh, GlMesh& gpu) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        std::memcpy(v.position, &mesh.positions[i], sizeof v.position);
        // Streams shorter than the positions are filled up with neutral values: normal up, uv 0,
        // white, joint 0. Weights of zero sum below the skinned shader's 1e-4 limit, which it
        // takes as full weight on the first joint.
        glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        std::memcpy(v.normal, &n, sizeof v.normal);
        glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        std::memcpy(v.uv, &uv, sizeof v.uv);
        glm::u8vec4 c = i < mesh.colors.size() ? ToBytes(mesh.colors[i]) : glm::u8vec4(255);
        std::memcpy(v.color, &c, sizeof v.color);
        glm::u16vec4 j = i < mesh.joints.size() ? mesh.joints[i] : glm::u16vec4(0);
        std::memcpy(v.joints, &j, sizeof v.joints);
        glm::vec4 w = i < mesh.weights.size() ? mesh.weights[i] : glm::vec4(0.0f);
        std::memcpy(v.weights, &w, sizeof v.weights);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so this must follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * 4), mesh.indices.data(),
                 GL_STATIC_DRAW);
    auto attrib = [](GLuint loc, GLint n, GLenum type, GLboolean norm, std::size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    attrib(1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
    attrib(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    // Integers turned into floats without scaling, so joint 5 arrives as 5.0; colours above are
    // normalised, so 255 arrives as 1.0.
    attrib(4, 4, GL_UNSIGNED_SHORT, GL_FALSE, offsetof(Vertex, joints));
    attrib(5, 4, GL_FLOAT, GL_FALSE, offsetof(Vertex, weights));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<std::uint32_t>(mesh.indices.size());
    gpu.version = mesh.version();
}

namespace {

// A cube face the content did not supply (sky boxes without a bottom): a flat colour, the
// average of the bottom rows of the side faces for the floor, else of everything present.
Image FillMissingFace(const std::array<Image, 6>& faces, int face, int size) {
    glm::vec4 sum(0.0f);
    int count = 0;
    for (int f = 0; f < 6; ++f) {
        const Image& img = faces[f];
        if (img.empty()) continue;
        bool side = f != Texture::PositiveY && f != Texture::NegativeY;
        if (face == Texture::NegativeY) {
            if (!side) continue;
            // The last eighth of the rows, at least one: a face 256 high is averaged from row 224
            // down.
            sum += img.Average(0, img.height - std::max(1, img.height / 8), img.width, img.height);
        } else {
            sum += img.Average(0, 0, img.width, img.height);
        }
        ++count;
    }
    glm::vec4 c = count ? sum / float(count) : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    c.a = 1.0f;
    return Image(size, size, ToBytes(c));
}

}  // namespace

void GlResourceCache::Upload(const engine::Texture& texture, GlTexture& gpu) {
    // Set before the size check, so a texture without pixels is reported once per version and not
    // on each request.
    gpu.version = texture.version();
    GLenum target = texture.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    int size = texture.width();
    if (size <= 0 || texture.height() <= 0) {
        LogError("texture '{}' has no pixels", texture.name);
        return;
    }
    // A GL texture name keeps the target it was first bound to, so a change between 2D and cube
    // needs a new name.
    if (gpu.name && gpu.target != target) Free(gpu);
    if (!gpu.name) glGenTextures(1, &gpu.name);
    gpu.target = target;
    glBindTexture(target, gpu.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.cube) {
        for (int f = 0; f < 6; ++f) {
            const Image* img = &texture.faces[f];
            Image filler;
            // A cube map is complete only when its six faces are square and of one size. A face of
            // the wrong size is replaced, though its pixels still count in the averages for filled
            // faces.
            if (img->empty() || img->width != size || img->height != size) {
                if (!img->empty())
                    LogWarning("cube map '{}': face {} is not {}x{}; filled in", texture.name, f,
                               size, size);
                filler = FillMissingFace(texture.faces, f, size);
                img = &filler;
            }
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, img->rgba.data());
        }
    } else {
        const Image& img = texture.image;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, img.rgba.data());
    }
    bool linear = texture.filter == TextureFilter::Linear;
    GLint wrap =
        texture.wrap == TextureWrap::Repeat && !texture.cube ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (texture.mipmaps) {
        glGenerateMipmap(target);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        if (maxAnisotropy_ > 1.0f)
            glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy_);
    } else {
        // GL's default filter expects a full mip chain; without one the texture would be
        // incomplete and not sample properly.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    if (texture.cube) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(target, 0);
}

void GlResourceCache::Free(GlMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // Back to zero names and version 0, so the entry counts as never uploaded and nothing is
    // deleted twice.
    gpu = GlMesh{};
}

void GlResourceCache::Free(GlTexture& gpu) {
    if (gpu.name) glDeleteTextures(1, &gpu.name);
    gpu = GlTexture{};
}

}  // namespace engine::gl
