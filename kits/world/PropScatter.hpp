#pragma once
// Dresses a terrain with copies of prop prefabs (trees, rocks, grass): when it wakes it puts
// `count` copies, each of one of `prefabs` picked at random, at random places of an area, each
// standing on the ground with a random turn and size. The same seed gives the same forest on
// every run and machine. Copies share their prefab's mesh and material, so the renderer draws
// each kind in one instanced call. Places under `minHeight` (the water) or above `maxHeight`,
// and those within `clearRadius` of `clearCenter` (where the player starts), stay empty.
// With `combine` no objects are made: the copies of each kind are merged into one mesh under
// one renderer, for ground cover nobody picks out one by one (hundreds of grass tufts then cost
// the frame's draw lists one renderer instead of hundreds). When the scatter's own object has a
// MeshRenderer, everything merges into that one renderer and is drawn with its material (a
// level can then swap that material, and content can name the renderer before it is filled).
// Merged copies still block: each copy whose prefab carries colliders (a trunk, a boulder)
// gets a bare object with those colliders where the copy stands, so nobody walks or shoots
// through a merged forest. Children of the objects in `clearOf` (spawn and start points)
// keep `clearOfRadius` of open ground around them.
// With `groundCover` (grass, bushes: nothing that blocks) the quality level's vegetation
// density thins the copies when the scatter wakes; low keeps a subset of what high places, so
// the field looks the same, only sparser. Copies of a prefab with colliders are never thinned.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "kits/world/TerrainGround.hpp"

namespace kits {

class PropScatter : public engine::Component {
  public:
    engine::Ref<TerrainGround> ground;
    std::vector<engine::Ref<engine::GameObject>> prefabs;
    int count = 100;
    int seed = 1;
    // World (x, z) rectangle to fill; an empty one (min == max) means the whole terrain.
    engine::Vector2 areaMin{0.f};
    engine::Vector2 areaMax{0.f};
    float minHeight = -1.0e6f;
    float maxHeight = 1.0e6f;
    engine::Vector2 clearCenter{0.f};
    float clearRadius = 0.f;
    float minScale = 1.f;
    float maxScale = 1.f;
    // How far a copy sinks into the ground, so no root floats over a slope.
    float sink = 0.1f;
    bool combine = false;
    std::vector<engine::Ref<engine::GameObject>> clearOf;
    float clearOfRadius = 0.f;
    bool groundCover = false;

    void Awake() override;
    // How many copies were placed (places that fell on water or the clearing are skipped).
    int placed() const { return placed_; }
    static void Reflect(engine::TypeBuilder<PropScatter>& t);

  private:
    struct Part;
    // What one copy of a prefab draws: meshes with their materials and their place in it.
    static std::vector<Part> PartsOf(const engine::GameObject& prefab);
    // Whether the quality level's density leaves out copy `index` of a kind without colliders.
    bool ThinnedOut(int index, const engine::GameObject& kind) const;
    // Whether a place is inside the clearing or one of the clear spots.
    bool KeptClear(engine::Vector2 place) const;
    // Bare objects with the colliders of `prefab`, one for each pose of its copies.
    struct Pose {
        engine::Vector3 at;
        engine::Quaternion turn;
        engine::Vector3 scale;
    };
    static void AddColliders(const engine::GameObject& prefab, const std::vector<Pose>& poses,
                             engine::Transform& parent);
    int placed_ = 0;
};

}  // namespace kits
