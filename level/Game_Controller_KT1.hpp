#pragma once
// Dresses the one hunting scene for the environment chosen in the menus: weather, water and
// ambient sound objects, fog, sky, the scope lens's reflection map, and the material of every
// terrain and prop renderer group. In the boss mode it also shows the infrared button.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

class Game_Controller_KT1 : public engine::Behaviour {
  public:
    // Environment and mode flags chosen in the menus. The environment flags are not kept
    // exclusive by their writers; every reader tests each one by itself.
    static inline bool Forest = false;
    static inline bool Snow = false;
    static inline bool Desert = false;
    static inline bool easy = false;
    static inline bool challenge = false;
    // The controller of the loaded scene.
    static inline engine::Ref<Game_Controller_KT1> instance;

    using MaterialRef = std::shared_ptr<engine::Material>;
    using RendererGroup = std::vector<engine::Ref<engine::Renderer>>;

    engine::Ref<engine::GameObject> Snowfalling, Storm, Raining, water;
    MaterialRef SnowCliff, SnowDirtEdge, SnowGroudBrush, SnowTrees, SnowWallRoof, SnowPiper,
        SnowTerrain, SnowTexFased;
    MaterialRef ForestCliff, ForestDirtEdge, ForestGroudBrush, ForestTrees, ForestWallRoof,
        ForestPiper, ForestTerrain, ForestTexFased;
    MaterialRef DesertCliff, DesertDirtEdge, DesertGroudBrush, DesertTrees, DesertWallRoof,
        DesertPiper, DesertTerrain, DesertTexFased;
    RendererGroup CliffMesh, DirtEdgeMesh, GroundBrushMesh, TreeMesh, WallMesh, PipeMesh,
        TerrainMesh, TexFasedMesh;
    // Kept for the animals' materials of the infrared view; nothing here reads them.
    engine::Ref<engine::GameObject> AnimalsParent;
    MaterialRef StagMaterial, BearMaterial, DeerMaterial, ElephantMaterial, BoarMaterial,
        HippoMaterial, LionMaterial, RhinoMaterial, ZebraMaterial, WolfMaterial;
    MaterialRef StagTransparent, BearTransparent, DeerTransparent, ElephantTransparent,
        BoarTransparent, HippoTransparent, LionTransparent, RhinoTransparent, ZebraTransparent,
        WolfTransparent;
    // Index 0 Snow, 1 Forest, 2 Desert, for both.
    std::vector<MaterialRef> skyboxes;
    engine::Ref<engine::GameObject> SnowSound, ForestSound, DesertSound;
    MaterialRef ScopeMaterial;
    std::vector<std::shared_ptr<engine::Texture>> ScopeCupemap;
    engine::Ref<engine::GameObject> InfraredBtn;

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<Game_Controller_KT1>& t);

  private:
    // One environment's eight materials, in the order of the renderer groups.
    struct MaterialSet {
        const MaterialRef *cliff, *dirtEdge, *groundBrush, *trees, *wallRoof, *pipe, *terrain,
            *texFased;
    };
    void AssignMaterials(const MaterialSet& set);
    // Sky and lens reflection of environment `index` (0 Snow, 1 Forest, 2 Desert).
    void SetSkyAndLens(std::size_t index);
};
