/*
 * Spawns one mission block's targets and then switches the block's extra objects. Start gathers
 * the spawn points, clears their flags, and walks TargetCount so that each kind's template is
 * copied the stated number of times; the copies are kept in spawned_. LevelsContoller_KT1 reads
 * Total_TargetCount from the block for levels from 15 on, while here that number only decides
 * whether anything spawns.
 */
#include "level/MissionController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "level/SpawnPoints.hpp"

LONGSHOT_COMPONENT(MissionController, engine::Behaviour)

void MissionController::Reflect(engine::TypeBuilder<MissionController>& t) {
    t.field("isallocated", &MissionController::isallocated)
        .field("Targets_Root", &MissionController::Targets_Root)
        .field("Player_Root", &MissionController::Player_Root)
        .field("Total_TargetCount", &MissionController::Total_TargetCount)
        .field("MainPlayer", &MissionController::MainPlayer)
        .field("TargetCount", &MissionController::TargetCount)
        .field("Targets_Position_Holder", &MissionController::Targets_Position_Holder)
        .field("Player_PositionHolder", &MissionController::Player_PositionHolder)
        .field("TargetsObject", &MissionController::TargetsObject)
        .field("RandomPostions", &MissionController::RandomPostions)
        .field("PlayerPostions", &MissionController::PlayerPostions)
        .field("EnvironmentNo", &MissionController::EnvironmentNo)
        .field("PlayerPosNo", &MissionController::PlayerPosNo)
        .field("EnableObjects", &MissionController::EnableObjects)
        .field("DisableObjects", &MissionController::DisableObjects)
        .field("isExist", &MissionController::isExist)
        .method("Target_Instantiater", &MissionController::Target_Instantiater)
        .method("EnemyGenerator", &MissionController::EnemyGenerator)
        .method("AssignedTarget_RandomPostion", &MissionController::AssignedTarget_RandomPostion)
        .method("AssignedPlayer_RandomPostion", &MissionController::AssignedPlayer_RandomPostion)
        .method("ActiveMainPlayer", &MissionController::ActiveMainPlayer)
        .method("EnvironmentGenerator", &MissionController::EnvironmentGenerator);
}

// The static reference is overwritten by each block that wakes, so it names the latest one.
void MissionController::Awake() {
    instance = this;
}

void MissionController::Start() {
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    Target_Instantiater();
    // Disabling comes second, so an object listed in both ends up inactive.
    for (auto& go : EnableObjects)
        if (go) go->SetActive(true);
    for (auto& go : DisableObjects)
        if (go) go->SetActive(false);
}

void MissionController::AssignedTarget_RandomPostion(int) {
    RandomPostions = spawnpoints::ChildrenOf(Targets_Root.get());
    isallocated.assign(RandomPostions.size(), 0);
}

void MissionController::AssignedPlayer_RandomPostion(int) {
    PlayerPostions = spawnpoints::ChildrenOf(Player_Root.get());
}

// Total_TargetCount is a gate and not a cap. A TargetCount of {2, 0, 1} calls EnemyGenerator with
// 0, 0 and 2, making three copies whatever positive total is set.
void MissionController::Target_Instantiater() {
    if (Total_TargetCount <= 0) return;
    for (size_t kind = 0; kind < TargetCount.size(); ++kind)
        for (int copy = 0; copy < TargetCount[kind]; ++copy) EnemyGenerator(static_cast<int>(kind));
}

void MissionController::EnemyGenerator(int TargetIndex) {
    // The template is checked before a spot is drawn, so a bad kind does not use up a spawn point
    // that a later target needs.
    if (TargetIndex < 0 || TargetIndex >= static_cast<int>(TargetsObject.size()) ||
        !TargetsObject[size_t(TargetIndex)]) {
        engine::LogError("{}: no target template {}", gameObject().name, TargetIndex);
        return;
    }
    // The draw covers all points. Once none is free the result is negative, and the remaining
    // targets are logged and skipped.
    const int spot = spawnpoints::TakeFree(isallocated, static_cast<int>(isallocated.size()));
    if (spot < 0) {
        engine::LogError("{}: every spawn point is taken; target {} not spawned", gameObject().name,
                         TargetIndex);
        return;
    }
    if (!RandomPostions[size_t(spot)]) return;  // a spawn point removed since the start
    const engine::Transform& at = RandomPostions[size_t(spot)]->transform();
    spawned_.emplace_back(
        engine::Instantiate(*TargetsObject[size_t(TargetIndex)], at.position(), at.rotation()));
}

// Needs the list that Start fills through AssignedPlayer_RandomPostion; PlayerPosNo says which
// entry is wanted.
void MissionController::ActiveMainPlayer(engine::GameObject* player) {
    if (!player) return;
    MainPlayer = player;
    spawnpoints::PlaceAt(*player, PlayerPostions, PlayerPosNo);
}
