#pragma once
// The hunting level controller: the level's target count and time limit, the targets at
// distinct random spawn points, and the boss mode's infrared view (a 60-second power-up that
// re-skins the targets see-through, lights the organ the level asks for, switches on the
// animal camera and the colour tint, and turns the fog off).
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace engine {
class GameObject;
}

class LevelsContoller_KT1 : public engine::Behaviour {
  public:
    using MaterialPtr = std::shared_ptr<engine::Material>;
    using Objects = std::vector<engine::Ref<engine::GameObject>>;

    static inline engine::Ref<LevelsContoller_KT1> instance;
    std::vector<int> isallocated;  // per spawn point: 0 free, 1 taken
    engine::Ref<engine::GameObject> Targets_Root;
    engine::Ref<engine::GameObject> Player_Root;
    int Total_TargetCount = 0;
    engine::Ref<engine::GameObject> MainPlayer;
    std::vector<float> TimeCount;  // seconds, by level index
    std::vector<int> TargetCount;  // targets, by level index (0..14)
    Objects Targets_Position_Holder;
    Objects Player_PositionHolder;
    std::vector<MaterialPtr> DummyMaterials;    // infrared look, by level index
    std::vector<MaterialPtr> StandredMaterial;  // normal look, by level index
    Objects Animals;
    Objects AnimalLungs;
    Objects AnimalBrain;
    Objects AnimalHeart;
    engine::Ref<engine::GameObject> TargetsObject;  // child k: the template of level index k
    Objects RandomPostions;
    Objects PlayerPostions;
    int EnvironmentNo = 0;
    int PlayerPosNo = 0;
    static inline bool Played_once = false;
    static inline bool isReached = false;
    engine::Ref<engine::ui::Image> infraimg;
    int index = 0;
    bool isInfrared = false;
    float infraTime = 60.f;
    engine::Ref<engine::Renderer> TerrainMesh;
    MaterialPtr ForestTerrain;
    MaterialPtr SnowTerrain;
    MaterialPtr TransparentTerrain;
    engine::Ref<engine::ui::Button> infra_btn;
    bool isExist = false;

    static constexpr float kInfraSeconds = 60.f;

    void Infra_Active(engine::GameObject* button);
    void Infrared();
    void Target_Instantiater();
    void EnemyGenerator(int animalCount);
    void AssignedTarget_RandomPostion(int);
    void AssignedPlayer_RandomPostion(int);
    void ActiveMainPlayer(engine::GameObject* player);
    void EnvironmentGenerator(int) {}

    // Which organ array the level's infrared lights: 0 heart, 1 lungs, 2 brain, -1 none.
    static int OrganBlock(int levelIndex);
    // The template child that serves a level index (13 and 14 reuse children 0 and 1).
    static int TemplateChildFor(int levelIndex);

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<LevelsContoller_KT1>& t);

  private:
    void Reskin(engine::GameObject& target, const MaterialPtr& look);
    Objects* OrganArray(int block);
    // Each target's own materials, kept when infrared first re-skins it, for a level whose
    // normal look is "the animal's own skin" (a null entry) and for the submeshes beyond the
    // first (antlers, tusks) that the per-level material does not cover.
    struct OwnSkin {
        engine::Ref<engine::Renderer> renderer;
        std::vector<MaterialPtr> materials;
    };
    std::vector<OwnSkin> ownSkins_;
};
