#pragma once
// Content field kinds for meshes, materials and textures (see RenderAssets for the forms).
// Include this where a component registers such a field. Copies share the same asset.
#include "engine/core/Reflect.hpp"
#include "engine/render/RenderAssets.hpp"

#include <memory>

namespace engine {

namespace detail {
template <typename Asset, std::shared_ptr<Asset> (*Load)(
                              const nlohmann::json&, const std::filesystem::path&, std::string*)>
struct AssetFieldTraits {
    static void read(std::shared_ptr<Asset>& v, const json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        std::string error;
        v = Load(j, ctx.contentRoot(), &error);
        if (!v) ctx.Fail(error);
    }
    static void copy(std::shared_ptr<Asset>& d, const std::shared_ptr<Asset>& s, const CloneMap&) {
        d = s;
    }
};
}  // namespace detail

template <>
struct FieldTraits<std::shared_ptr<Mesh>> : detail::AssetFieldTraits<Mesh, &RenderAssets::Mesh> {
    static std::string name() { return "mesh"; }
};

template <>
struct FieldTraits<std::shared_ptr<Material>>
    : detail::AssetFieldTraits<Material, &RenderAssets::Material> {
    static std::string name() { return "material"; }
};

template <>
struct FieldTraits<std::shared_ptr<Texture>>
    : detail::AssetFieldTraits<Texture, &RenderAssets::Texture> {
    static std::string name() { return "texture"; }
};

}  // namespace engine
