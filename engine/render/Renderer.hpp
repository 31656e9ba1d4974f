#pragma once
// Renderers put a mesh with its materials on screen: materials[i] draws submesh i (the last
// material covers any further submeshes). `material` is materials[0]; materials are shared
// assets, so changing one changes every renderer that uses it, as designers expect from
// swapping material sets.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderFields.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
  public:
    ~Renderer() override;

    std::vector<std::shared_ptr<Material>> materials;

    std::shared_ptr<Material> material() const {
        return materials.empty() ? nullptr : materials[0];
    }
    std::shared_ptr<Material> sharedMaterial() const { return material(); }
    void SetMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterial(std::shared_ptr<Material> m) { SetMaterial(std::move(m)); }
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { materials = std::move(m); }

    // The mesh this renderer draws (null: nothing to draw).
    virtual const Mesh* drawnMesh() const { return nullptr; }
    // Box around the drawn mesh in world space.
    virtual Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // Every renderer that is enabled (check isActiveAndEnabled before drawing).
    static const std::vector<Renderer*>& Enabled();

    // Whether some camera saw this renderer in the last rendered frame (inside its view and on
    // a layer it draws), drawn or not.
    bool isVisible() const { return cullingPass_ != 0 && seenInPass_ == cullingPass_; }
    // Counts the render system's culling passes (one a frame); 0 until the first one, when
    // nothing is known to be unseen.
    static std::uint64_t cullingPass() { return cullingPass_; }
    static void BeginCullingPass() { ++cullingPass_; }
    void MarkSeen() { seenInPass_ = cullingPass_; }

    static void Reflect(TypeBuilder<Renderer>& t);

  private:
    std::uint64_t seenInPass_ = 0;
    static inline std::uint64_t cullingPass_ = 0;
};

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  public:
    ~MeshFilter() override;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> sharedMesh() const { return mesh; }
    static void Reflect(TypeBuilder<MeshFilter>& t);
};

class MeshRenderer : public Renderer {
  public:
    ~MeshRenderer() override;
    // Content may name the mesh here instead of on a MeshFilter; the filter wins.
    std::shared_ptr<Mesh> mesh;
    const Mesh* drawnMesh() const override;
    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

// A mesh bent by bones: bones[i] is the transform of the mesh's joint i; its bind pose comes
// from the mesh (mesh->bindPoses). Without bones it draws like a mesh renderer.
class SkinnedMeshRenderer : public Renderer {
  public:
    ~SkinnedMeshRenderer() override;
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    const Mesh* drawnMesh() const override { return sharedMesh.get(); }
    Bounds bounds() const override;
    // Bone x bind pose for each joint, world space; empty without bones.
    void BoneMatrices(std::vector<glm::mat4>& out) const;
    // The same, kept by the renderer and recomputed only when a bone (or what carries it) moved
    // since they were last asked for: a still animal costs a look at its bones' versions.
    std::span<const glm::mat4> PoseMatrices() const;
    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);

  private:
    struct PoseKey {
        const Mesh* mesh = nullptr;
        std::size_t bones = 0;
        std::size_t missing = 0;
        uint64_t version = 0;
        bool operator==(const PoseKey&) const = default;
    };
    PoseKey CurrentPoseKey() const;
    mutable std::vector<glm::mat4> pose_;
    mutable PoseKey poseKey_;
};

}  // namespace engine
