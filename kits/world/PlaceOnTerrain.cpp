/*
 * Moves its object vertically onto the terrain once, in Awake, looking up a ground first if none
 * was set.
 */
#include "kits/world/PlaceOnTerrain.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

namespace kits {

LONGSHOT_COMPONENT(PlaceOnTerrain, engine::Component)

void PlaceOnTerrain::Reflect(engine::TypeBuilder<PlaceOnTerrain>& t) {
    t.field("ground", &PlaceOnTerrain::ground).field("offset", &PlaceOnTerrain::offset);
}

void PlaceOnTerrain::Awake() {
    if (!ground)  // the first ground of the scene: a rig prefab need not know the level
        for (engine::GameObject* go : engine::Engine::Get().objects())
            if (auto* g = go->GetComponent<TerrainGround>();
                g && go->scene() == &engine::Engine::Get().activeScene()) {
                // Kept in the field, so the component refers to the ground it found from then on.
                ground = g;
                break;
            }
    if (!ground) return;
    engine::Vector3 p = transform().position();
    // HeightAt may return no height; the object then stays where it was, without the offset.
    if (auto y = ground->HeightAt(p)) transform().SetPosition({p.x, *y + offset, p.z});
}

}  // namespace kits
