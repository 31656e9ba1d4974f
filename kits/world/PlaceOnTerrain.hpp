#pragma once
// Stands its object on the ground when it wakes: the object keeps its x and z and takes the
// ground's height there plus `offset` (a player rig starts on the hills wherever they are).
// Without a `ground` it stands on the first terrain ground of the scene.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "kits/world/TerrainGround.hpp"

namespace kits {

class PlaceOnTerrain : public engine::Component {
  public:
    engine::Ref<TerrainGround> ground;
    float offset = 0.f;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<PlaceOnTerrain>& t);
};

}  // namespace kits
