#pragma once
// An imported model: its node tree (joints included, named as in the file), meshes with their
// materials, skins and animation clips, all in our frame. A model is shared and never changes
// after import; ModelImporter::Build turns it into game objects.
//
// Frame: glTF is right-handed with +Y up and a model's front facing +Z, so its +X is the
// model's left. Our world is left-handed with +X right, so import mirrors X: positions and
// normals (x, y, z) -> (-x, y, z), rotations (x, y, z, w) -> (x, -y, -z, w), matrices M A M
// with M = diag(-1, 1, 1), and triangles are turned around to stay counter-clockwise seen from
// outside. A model still faces +Z, up is still +Y, and its left side stays on its left.
// Texture V runs down in glTF and up in our meshes: v -> 1 - v.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 scale{1.f};
    int mesh = -1;     // index into Model::meshes
    int skin = -1;     // index into Model::skins
    std::string path;  // names from a root node down to this one, joined by "/"
};

struct ModelMesh {
    std::shared_ptr<Mesh> mesh;  // a skinned node gets its own copy with the skin's bind poses
    std::vector<std::shared_ptr<Material>> materials;  // one per submesh
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices; a vertex's joint i is joints[i]
    std::vector<glm::mat4> inverseBindMatrices;
    int skeleton = -1;  // the root joint node, or -1
};

class Model {
  public:
    std::string name;  // the file it came from
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // nodes of the default scene without a parent
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<AnimationClipPtr> clips;

    // Index of the first node of that name, or -1.
    int FindNode(const std::string& nodeName) const;
    AnimationClipPtr FindClip(const std::string& clipName) const;
    // The mesh a skinned node draws: the node's mesh with the skin's bind poses.
    std::shared_ptr<Mesh> SkinnedMesh(int node) const;

    // (mesh, skin) -> mesh copy with the skin's bind poses, made at import.
    struct SkinnedCopy {
        int mesh;
        int skin;
        std::shared_ptr<Mesh> copy;
    };
    std::vector<SkinnedCopy> skinnedCopies;
};

using ModelPtr = std::shared_ptr<const Model>;

}  // namespace engine
