#pragma once
// glTF 2.0 models (.glb, .gltf with its buffers and pictures) into Model, and models into game
// objects.
//
//   auto model = ModelImporter::Load("models/animals/deer.glb", Content::Root(), &error);
//   ModelImporter::Build(*model, *deerObject);  // the node tree below deerObject
//
// Loading is cached by full path and thread-safe. Importing also makes the model's files usable
// elsewhere in content: a mesh field may name "models/rock.glb" (its first mesh) and a clip
// field "models/animals/deer.glb#Run" (a clip by name).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/model/Model.hpp"

namespace engine {

class ModelImporter {
  public:
    // A model file by content-relative (or absolute) path; null with the reason in `error`.
    static ModelPtr Load(const std::string& reference, const std::filesystem::path& root,
                         std::string* error);
    // Parses model bytes (a .glb, or .gltf JSON whose buffers lie in `baseDir`). Not cached.
    static ModelPtr Parse(const std::vector<std::uint8_t>& bytes, const std::string& name,
                          const std::filesystem::path& baseDir, std::string* error);
    static void ClearCache();

    // Makes the model's nodes children of `root`, each an object with the node's name and
    // local pose, on the layer of `root`, with MeshRenderer / SkinnedMeshRenderer where the node
    // has a mesh. A child
    // that already has a node's name is reused (its pose is set, its components kept), so a
    // second Build, or a Build on a copy of a built object, adds nothing. Returns the object of
    // each model node (null for none).
    static std::vector<GameObject*> Build(const Model& model, GameObject& root);
};

// Adds the importer's loaders to content (also done when the library loads).
class Engine;
void InstallModel(Engine& engine);

}  // namespace engine
