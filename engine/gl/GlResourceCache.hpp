#pragma once
// GPU copies of meshes and textures, keyed by resource id. A copy is refreshed when the CPU
// data's version moves on and freed as soon as the mesh or texture is destroyed (the
// destruction is announced; the GL objects go at the start of the next frame, on the GL
// thread).
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"

#include <epoxy/gl.h>

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::gl {

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::uint32_t version = 0;
    std::uint32_t indexCount = 0;
};

struct GlTexture {
    GLuint name = 0;
    GLenum target = GL_TEXTURE_2D;
    std::uint32_t version = 0;
};

class GlResourceCache {
  public:
    GlResourceCache();
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // Frees the GPU copies of resources destroyed since the last call.
    void CollectReleased();
    const GlMesh* Mesh(const engine::Mesh& mesh);
    const GlTexture* Texture(const engine::Texture& texture);

    std::size_t meshCount() const { return meshes_.size(); }
    std::size_t textureCount() const { return textures_.size(); }

  private:
    void Upload(const engine::Mesh& mesh, GlMesh& gpu);
    void Upload(const engine::Texture& texture, GlTexture& gpu);
    static void Free(GlMesh& gpu);
    static void Free(GlTexture& gpu);

    std::unordered_map<ResourceId, GlMesh> meshes_;
    std::unordered_map<ResourceId, GlTexture> textures_;
    int subscription_ = 0;
    std::mutex releasedMutex_;
    std::vector<ResourceId> released_;
    float maxAnisotropy_ = 1.0f;
};

}  // namespace engine::gl
