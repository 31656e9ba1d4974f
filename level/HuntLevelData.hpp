#pragma once
// Puts the level table (content/levels/hunt.json) into the hunting scene when it loads: the
// level controller's time limits, target counts, looks and one target template per level, the
// mission blocks of levels 45-59 with their spawn lists, and the HUD's kill targets and story.
// It comes first in the scene, so every other component wakes with the level's data; a table
// or a scene that cannot serve the chosen level fails the load with one line naming the level
// and the entry. A mission level with objectives gets them on the scene's objective handler.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}
namespace huntlevels {
struct Table;
struct Row;
}  // namespace huntlevels
class LevelsContoller_KT1;
class Level_Managerss;

class HuntLevelData : public engine::Behaviour {
  public:
    std::string table = "levels/hunt.json";
    engine::Ref<LevelsContoller_KT1> Levels;
    engine::Ref<Level_Managerss> Managers;
    engine::Ref<engine::GameObject> Hud;  // the object with the gameplay HUD controller
    engine::Ref<engine::GameObject> MissionSpawnPoints;
    engine::Ref<engine::GameObject> MissionStartPoints;
    // The object with the ObjectiveHandler and its MissionObjectives: the objectives of a
    // mission level whose row lists them.
    engine::Ref<engine::GameObject> Objectives;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<HuntLevelData>& t);

    // Applies `t` to the scene for the chosen environment and level (the same as Awake, with a
    // table given by the caller). Throws engine::ContentError.
    void Apply(const huntlevels::Table& t);

  private:
    void ApplyObjectives(const huntlevels::Table& t, const huntlevels::Row& row);
};
