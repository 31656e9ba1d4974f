/*
 * Tracks enabled lights in one unlocked list and picks the sun from it: the light enabled earliest
 * among those still active.
 */
#include "engine/render/Light.hpp"

#include "engine/core/Reflect.hpp"

#include <algorithm>

LONGSHOT_ENUM(engine::LightType, "Directional")
LONGSHOT_COMPONENT_NAMED(engine::Light, engine::Behaviour, "Light")

namespace engine {
namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light::~Light() {
    // A light destroyed while still listed would leave Sun a dangling pointer.
    auto& l = Lights();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Light::OnEnable() {
    auto& l = Lights();
    // Enabling twice keeps the light's place; disabling and enabling again moves it to the end,
    // which can change the sun.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Light::OnDisable() {
    auto& l = Lights();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Light* Light::Sun() {
    for (Light* l : Lights())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::Reflect(TypeBuilder<Light>& t) {
    // "type" names the component in content, so the light kind is "lightType".
    t.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);
}

}  // namespace engine
