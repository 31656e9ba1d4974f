#pragma once
// A mission block's targets: several kinds, a count per kind, each copy at its own free spawn
// point; then the block's extra objects are switched on and off.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class MissionController : public engine::Behaviour {
  public:
    static inline engine::Ref<MissionController> instance;
    std::vector<int> isallocated;  // per spawn point: 0 free, 1 taken
    engine::Ref<engine::GameObject> Targets_Root;
    engine::Ref<engine::GameObject> Player_Root;
    int Total_TargetCount = 0;  // 0 or less spawns nothing; the hunt's target count from 15 on
    engine::Ref<engine::GameObject> MainPlayer;
    std::vector<int> TargetCount;  // copies per kind
    std::vector<engine::Ref<engine::GameObject>> Targets_Position_Holder;
    std::vector<engine::Ref<engine::GameObject>> Player_PositionHolder;
    std::vector<engine::Ref<engine::GameObject>> TargetsObject;  // one template per kind
    std::vector<engine::Ref<engine::GameObject>> RandomPostions;
    std::vector<engine::Ref<engine::GameObject>> PlayerPostions;
    int EnvironmentNo = 0;
    int PlayerPosNo = 0;
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    bool isExist = false;

    void Target_Instantiater();
    void EnemyGenerator(int TargetIndex);
    void AssignedTarget_RandomPostion(int);
    void AssignedPlayer_RandomPostion(int);
    void ActiveMainPlayer(engine::GameObject* player);
    void EnvironmentGenerator(int) {}

    // The spawned copies, in spawn order (tests and the level check read them).
    const std::vector<engine::Ref<engine::GameObject>>& spawned() const { return spawned_; }

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<MissionController>& t);

  private:
    std::vector<engine::Ref<engine::GameObject>> spawned_;
};
