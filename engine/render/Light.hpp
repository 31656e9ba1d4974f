#pragma once
// The sun: a directional light shining along its object's forward axis. The first enabled one
// lights the scene; without one a default sun from above is used.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace engine {

enum class LightType { Directional };

class Light : public Behaviour {
  public:
    ~Light() override;
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    // The first enabled light on an active object, or null.
    static Light* Sun();

    static void Reflect(TypeBuilder<Light>& t);
};

}  // namespace engine
