#pragma once
// Meshes, materials and textures named by content, loaded once and shared.
//   mesh:     "box" / "cube" / "sphere" / "capsule" / "cylinder" / "cone" / "plane" / "quad",
//             a model path under the content folder (loaders by file extension), or
//             {"terrain": {"size": [500, 500], "resolution": 128, "height": 40,
//                          "heightmap": "textures/hills.png" | "noise": {"seed": 7,
//                          "scale": 0.01, "octaves": 4}, "uvTiling": 1}}
//   material: a file "materials/Grass.json" (or just "Grass"), or an inline object:
//             {"shader": "Lit", "color": [r, g, b, a] | "#rrggbb", "texture": "textures/a.png",
//              "textureScale": [x, y], "textureOffset": [x, y], "emission": colour,
//              "doubleSided": false, "_Cutoff": 0.5, "_Cube": {"faces": [+x, -x, +y, -y, +z, -z]}}
//             Keys starting with "_" are properties: a number is a float, a colour a colour,
//             a path or {"faces": [...]} a texture.
//   texture:  a path, or {"faces": [...]} for a cube map (a face may be null).
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class RenderAssets {
  public:
    using MeshLoader = std::function<std::shared_ptr<engine::Mesh>(
        const std::filesystem::path& file, std::string* error)>;

    // All return null with the reason in error on failure. Relative paths are under root.
    static std::shared_ptr<engine::Mesh> Mesh(const nlohmann::json& entry,
                                              const std::filesystem::path& root,
                                              std::string* error);
    static std::shared_ptr<engine::Material> Material(const nlohmann::json& entry,
                                                      const std::filesystem::path& root,
                                                      std::string* error);
    static std::shared_ptr<engine::Texture> Texture(const nlohmann::json& entry,
                                                    const std::filesystem::path& root,
                                                    std::string* error);
    // A colour as content writes it: [r, g, b] / [r, g, b, a] in 0..1 or "#rrggbb[aa]".
    static bool ParseColor(const nlohmann::json& j, glm::vec4& out);

    // Model files: ".gltf" -> loader. A loader registered later for the same ending wins.
    static void RegisterMeshLoader(const std::string& extension, MeshLoader loader);
    // Forgets everything loaded (tests; content reloads).
    static void ClearCache();
};

}  // namespace engine
