/*
 * Converts shader kinds to and from their text names and keeps a material's properties by name.
 * Setters and getters split each name the same way: a few usual names go to fixed fields, the rest
 * to one map per value type. A value set by name is therefore read back from the same place, and
 * the shader kind never limits which names can be stored.
 */
#include "engine/render/Material.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/AsciiCase.hpp"

namespace engine {
namespace {

// Serves both lookups below, so a new ShaderKind needs a row here, or its name will not parse and
// it prints as "?".
constexpr std::array<std::pair<ShaderKind, const char*>, 8> kKinds = {{
    {ShaderKind::Lit, "Lit"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::Transparent, "Transparent"},
    {ShaderKind::Emissive, "Emissive"},
    {ShaderKind::Sky, "Sky"},
    {ShaderKind::ScopeLens, "ScopeLens"},
    {ShaderKind::Terrain, "Terrain"},
    {ShaderKind::Particle, "Particle"},
}};

}  // namespace

std::optional<ShaderKind> ShaderKindFromName(const std::string& name) {
    std::string lower = AsciiLower(name);
    for (auto [kind, text] : kKinds)
        if (AsciiLower(text) == lower) return kind;
    return std::nullopt;
}

const char* ShaderKindName(ShaderKind kind) {
    for (auto [k, text] : kKinds)
        if (k == kind) return text;
    return "?";
}

void Material::SetFloat(const std::string& property, float value) {
    floats[property] = value;
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

void Material::SetColor(const std::string& property, const glm::vec4& value) {
    // The fixed names never enter the map, so an entry written straight into colors under "_Color"
    // is not seen by GetColor.
    if (property == "_Color")
        color = value;
    else if (property == "_EmissionColor")
        emissionColor = value;
    else
        colors[property] = value;
}

glm::vec4 Material::GetColor(const std::string& property, const glm::vec4& fallback) const {
    if (property == "_Color") return color;
    if (property == "_EmissionColor") return emissionColor;
    auto it = colors.find(property);
    return it == colors.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex")
        mainTexture = std::move(texture);
    else
        textures[property] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // These are reported present even while mainTexture is null. In the maps the key alone counts,
    // so a texture set to null is present too.
    if (property == "_Color" || property == "_MainTex" || property == "_EmissionColor") return true;
    return floats.count(property) || colors.count(property) || textures.count(property);
}

bool Material::transparent() const {
    switch (shader) {
        case ShaderKind::Transparent:
        case ShaderKind::Particle:
            return true;
        case ShaderKind::ScopeLens:
        case ShaderKind::Emissive:
            // Looks at the material colour alone; alpha inside the texture does not make these
            // kinds blended.
            return color.a < 1.0f;
        default:
            return false;
    }
}

}  // namespace engine
