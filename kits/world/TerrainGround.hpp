#pragma once
// The ground of an outdoor scene. The terrain mesh its renderer draws is the one description of
// the ground: when the object wakes, its TerrainCollider takes the mesh's grid (size, cells and
// every height), so the player walks on, and bullets hit, exactly the hills that are drawn.
// HeightAt reads the same grid and answers even before that, for props placed while waking.
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {
class Mesh;
}

namespace kits {

class TerrainGround : public engine::Component {
  public:
    void Awake() override;
    // World height of the drawn ground under the world point's (x, z); nothing outside the
    // terrain or when the object draws no terrain grid.
    std::optional<float> HeightAt(engine::Vector3 world) const;
    // The world rectangle the ground covers: min (x, z) and max (x, z).
    std::optional<std::pair<engine::Vector2, engine::Vector2>> Extent() const;
    static void Reflect(engine::TypeBuilder<TerrainGround>& t);

  private:
    struct Grid {
        const engine::Mesh* mesh = nullptr;
        int columns = 0, rows = 0;  // vertices along X and along Z
        float sizeX = 0.f, sizeZ = 0.f;
    };
    // The drawn mesh read as a terrain grid; columns 0 when it is none.
    Grid ReadGrid() const;
};

}  // namespace kits
