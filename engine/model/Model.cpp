/*
 * Looks up nodes, clips and skinned mesh copies by linear search, where the first match wins and a
 * miss gives -1 or null.
 */
#include "engine/model/Model.hpp"

namespace engine {

int Model::FindNode(const std::string& nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return int(i);
    return -1;
}

AnimationClipPtr Model::FindClip(const std::string& clipName) const {
    for (const auto& c : clips)
        if (c->name == clipName) return c;
    return nullptr;
}

std::shared_ptr<Mesh> Model::SkinnedMesh(int node) const {
    if (node < 0 || node >= int(nodes.size())) return nullptr;
    const ModelNode& n = nodes[node];
    if (n.mesh < 0) return nullptr;
    for (const auto& c : skinnedCopies)
        if (c.mesh == n.mesh && c.skin == n.skin) return c.copy;
    // Without a copy for this mesh and skin, as for an unskinned node, the shared mesh is used.
    return meshes[n.mesh].mesh;
}

}  // namespace engine
