/*
 * Copies one scene's fog, ambient light and sky into the global RenderSettings when the component
 * wakes. The values are copied once, so later edits to the fields need another Apply, and the last
 * component to apply wins.
 */
#include "engine/render/SceneRenderSettings.hpp"

#include "engine/render/RenderSettings.hpp"

LONGSHOT_COMPONENT_NAMED(engine::SceneRenderSettings, engine::Component, "SceneRenderSettings")

namespace engine {

SceneRenderSettings::~SceneRenderSettings() = default;

void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogColor = {fogColor.r, fogColor.g, fogColor.b, fogColor.a};
    RenderSettings::fogDensity = fogDensity;
    // Ambient alpha is fixed at 1, whatever the field holds, while fog keeps its own.
    RenderSettings::ambientLight = {ambientLight.r, ambientLight.g, ambientLight.b, 1.0f};
    RenderSettings::skybox = skybox;
}

void SceneRenderSettings::Reflect(TypeBuilder<SceneRenderSettings>& t) {
    t.field("fog", &SceneRenderSettings::fog)
        .field("fogColor", &SceneRenderSettings::fogColor)
        .field("fogDensity", &SceneRenderSettings::fogDensity)
        .field("ambientLight", &SceneRenderSettings::ambientLight)
        .field("skybox", &SceneRenderSettings::skybox);
}

}  // namespace engine
