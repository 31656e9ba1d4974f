/*
 * Keeps the shared list of enabled renderers that the render system walks, and works out the mesh,
 * world box and bone matrices it takes from them. OnEnable and OnDisable maintain the list, and
 * the destructor removes the renderer as well, so no dead pointer stays behind. A skinned renderer
 * caches its pose under a key of mesh, bone count, missing bones and newest bone version, and
 * hands out a view of that cache rather than a copy.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/GameObject.hpp"

#include <algorithm>

LONGSHOT_COMPONENT_NAMED(engine::Renderer, engine::Behaviour, "Renderer")
LONGSHOT_COMPONENT_NAMED(engine::MeshFilter, engine::Component, "MeshFilter")
LONGSHOT_COMPONENT_NAMED(engine::MeshRenderer, engine::Renderer, "MeshRenderer")
LONGSHOT_COMPONENT_NAMED(engine::SkinnedMeshRenderer, engine::Renderer, "SkinnedMeshRenderer")

namespace engine {

namespace {
// A static inside the function is built on first use, so the list exists whenever the first
// renderer asks for it.
std::vector<Renderer*>& EnabledList() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

Renderer::~Renderer() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Returns the live list, not a copy: enabling or disabling a renderer while walking it can
// invalidate the iterators.
const std::vector<Renderer*>& Renderer::Enabled() {
    return EnabledList();
}

void Renderer::OnEnable() {
    auto& list = EnabledList();
    // A repeated OnEnable must not add the renderer twice, or a pass would take it twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Renderer::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    Vector3 p = transform().position();
    // Without a mesh the box shrinks to a point at the object's position.
    if (!mesh) return Bounds{p, p};
    return mesh->bounds.Transformed(transform().localToWorldMatrix());
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.field("materials", &Renderer::materials);
    // "material": the first material, the usual case in content.
    FieldInfo single;
    single.name = "material";
    single.typeName = "material";
    // Reading goes through SetMaterial, so it fills slot 0 even when the list is still empty and
    // keeps any later slots.
    single.read = [](void* owner, const json& j, ReadContext& ctx) {
        std::shared_ptr<Material> m;
        FieldTraits<std::shared_ptr<Material>>::read(m, j, ctx);
        static_cast<Renderer*>(owner)->SetMaterial(std::move(m));
    };
    single.copy = [](void*, const void*, const CloneMap&) {};  // "materials" copies it
    TypeOf<Renderer>().fields.push_back(std::move(single));
}

MeshFilter::~MeshFilter() = default;

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    t.field("mesh", &MeshFilter::mesh);
}

MeshRenderer::~MeshRenderer() = default;

const Mesh* MeshRenderer::drawnMesh() const {
    // A filter with a null mesh does not hide the renderer's own mesh.
    if (auto* filter = GetComponent<MeshFilter>(); filter && filter->mesh)
        return filter->mesh.get();
    return mesh.get();
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::BoneMatrices(std::vector<glm::mat4>& out) const {
    const std::span<const glm::mat4> pose = PoseMatrices();
    out.assign(pose.begin(), pose.end());
}

// The newest change among the bones' world poses (a missing bone stands for the renderer's own
// transform), and how many bones are missing, so losing one is seen.
SkinnedMeshRenderer::PoseKey SkinnedMeshRenderer::CurrentPoseKey() const {
    PoseKey key;
    key.mesh = sharedMesh.get();
    key.bones = bones.size();
    // The highest version alone can miss a lost bone: with versions 4 and 9, losing the first
    // still gives 9 if the renderer's own is 3, but missing goes from 0 to 1.
    for (const Ref<Transform>& ref : bones) {
        const Transform* bone = ref.get();
        if (!bone) ++key.missing;
        key.version = std::max(key.version, bone ? bone->version() : transform().version());
    }
    return key;
}

std::span<const glm::mat4> SkinnedMeshRenderer::PoseMatrices() const {
    if (!sharedMesh || bones.empty()) {
        pose_.clear();
        poseKey_ = {};
        return {};
    }
    const PoseKey key = CurrentPoseKey();
    // The returned span points into pose_, so it holds until a later call clears or refills it;
    // several cameras in one frame share it while the key stays equal.
    if (key == poseKey_) return pose_;
    pose_.clear();
    pose_.reserve(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Transform* bone = bones[i].get();
        glm::mat4 world = bone ? bone->localToWorldMatrix() : transform().localToWorldMatrix();
        // Joints past the end of the mesh's bind poses use the identity, so the bone's world
        // matrix passes through unchanged.
        glm::mat4 bind =
            i < sharedMesh->bindPoses.size() ? sharedMesh->bindPoses[i] : glm::mat4(1.0f);
        pose_.push_back(world * bind);
    }
    poseKey_ = key;
    return pose_;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!sharedMesh) return Renderer::bounds();
    // Animated poses leave the bind pose box: grow it so culling stays on the safe side.
    const Transform& anchor = rootBone ? *rootBone.get() : transform();
    Bounds b = sharedMesh->bounds;
    // An extent of 1 on an axis moves both faces out by 0.6; the constant 0.1 gives even a flat
    // mesh some thickness.
    Vector3 grow = b.extents() * 0.5f + Vector3(0.1f);
    b.min -= grow;
    b.max += grow;
    if (!bones.empty() && rootBone) {
        // Bone matrices already carry the world pose; centre the box on the root bone.
        Vector3 c = anchor.position();
        // Using one length on all three axes makes a cube that stays the same however the root
        // bone is turned.
        float r = glm::length(b.extents());
        return Bounds{c - Vector3(r), c + Vector3(r)};
    }
    return b.Transformed(anchor.localToWorldMatrix());
}

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("rootBone", &SkinnedMeshRenderer::rootBone);
}

}  // namespace engine
