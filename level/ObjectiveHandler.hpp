#pragma once
// Runs the objective-driven mission levels: the objectives of the level in order, the kill
// counter on the HUD, a time limit from the number of enemies, a screen fade between
// objectives behind which the next objective's objects come in and the player may be moved,
// and the few scripted steps of some levels.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "level/ObjectiveRecords.hpp"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class ObjectiveHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<ObjectiveHandler> instance;

    std::vector<Level> AllObjectives;
    engine::Ref<engine::ui::Image> toFade;
    int currentLevel = 0;
    bool Started = false;
    int Progress = 0;
    int Enemies = 0;
    engine::Ref<engine::ui::Text> lastcheckpointtext;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    std::vector<int> LevelsOrder;
    std::vector<Level> AllObjectivesTemp;
    std::vector<engine::Ref<engine::GameObject>> missionobj;
    engine::Ref<engine::GameObject> players;
    engine::Ref<engine::GameObject> players1;
    engine::Ref<engine::ui::Text> killedEnemies;
    int TotalEnemies = 0;
    int KilledEnem = 0;
    engine::Ref<engine::Transform> Player;
    int w = 0;

    void EnemyKilled();
    void InitObjeiveMech();
    void PreObjective();
    void Progressed();
    void Pauseenemies();
    void Resumeenemies();
    void CalculateLevelTime();
    void SwitchPlayerPosition(engine::Transform* position);
    void OutOfViewProcess();
    void FadingIn();
    void FadingOut();
    void level_caseScenerio();
    void checklastobjective(std::string text);
    void settextontext(std::string text);
    void on_highlightedtext();
    void off_highlightedtext();

    // Checks the designer data of every level that has objectives: one line naming the level
    // and the entry for the first gap; empty when all is set.
    std::string CheckData() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<ObjectiveHandler>& t);

  private:
    Objective* Current();
    Objective* At(int progress);
    void BringIn(Objective& objective, bool onlyExisting);
    void ApplyLists(const Objective& objective);
    void ShowKills();
    void Frame(bool on);
};
