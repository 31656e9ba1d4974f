#pragma once
// Materials are data: a shader kind, a colour, a main texture and named properties that a
// shader kind reads ("_Cube" for the scope lens reflection, "_Layer0".."_Layer3" for terrain).
// The usual property names "_Color", "_MainTex" and "_EmissionColor" reach the fixed fields.
#include "engine/render/Texture.hpp"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class ShaderKind {
    Lit,          // sun + ambient + fog; "_Cutoff" > 0 discards texels below that alpha
    Unlit,        // colour x texture, fog
    Transparent,  // lit, alpha blended, drawn back to front after opaque things
    Emissive,     // glows: colour x texture + emission, "_Rim" adds a bright edge; no fog;
                  // see-through (blended) when colour alpha < 1
    Sky,          // "_Cube" cube map, else gradient "_SkyColor"/"_HorizonColor"/"_GroundColor"
    ScopeLens,    // tinted glass reflecting "_Cube"; "_Reflectivity" (0..1)
    Terrain,      // layers "_Layer0".."_Layer3" blended by "_Splat" or by height and slope
    Particle,     // billboards and trails; "_Additive" = 1 adds light instead of blending
};

// "Lit", "Unlit", ... (case-insensitive); nullopt for an unknown name.
std::optional<ShaderKind> ShaderKindFromName(const std::string& name);
const char* ShaderKindName(ShaderKind kind);

class Material {
  public:
    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureScale{1.0f};
    glm::vec2 mainTextureOffset{0.0f};
    glm::vec4 emissionColor{0.0f};
    bool doubleSided = false;

    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> colors;
    std::map<std::string, std::shared_ptr<Texture>> textures;

    Material() = default;
    explicit Material(ShaderKind kind, glm::vec4 c = glm::vec4(1.0f)) : shader(kind), color(c) {}

    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    void SetColor(const std::string& property, const glm::vec4& value);
    glm::vec4 GetColor(const std::string& property,
                       const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // Blended materials are sorted back to front and do not write depth.
    bool transparent() const;
};

}  // namespace engine
