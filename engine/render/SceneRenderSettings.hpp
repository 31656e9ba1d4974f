#pragma once
// A scene's saved lighting and atmosphere: put one on any object of the scene and, when it
// wakes, it writes fog, ambient light and sky into RenderSettings (as if the scene had been
// saved with them). Game code may change RenderSettings afterwards as it likes.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderFields.hpp"

#include <memory>

namespace engine {

class SceneRenderSettings : public Component {
  public:
    ~SceneRenderSettings() override;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    std::shared_ptr<Material> skybox;

    void Awake() override { Apply(); }
    void Apply() const;
    static void Reflect(TypeBuilder<SceneRenderSettings>& t);
};

}  // namespace engine
