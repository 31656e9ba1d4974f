#pragma once
// The Desert level board (progress "Unlocked2"): every open level animates.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class LevelSelection2_KT1 : public engine::Behaviour {
  public:
    static inline std::string AnimalName;

    std::vector<engine::Ref<engine::GameObject>> Levels;
    std::vector<engine::Ref<engine::GameObject>> LevelSelectors;
    engine::Ref<engine::ui::Button> Start_button;
    engine::Ref<engine::ui::Text> Obj_text;
    engine::Ref<engine::GameObject> BackMain;
    engine::Ref<engine::GameObject> GunSelectionPanel;
    engine::Ref<engine::GameObject> GunsModels;
    int UnlockedLevels = 0;
    // Kept for the scene; no behaviour depends on them.
    std::vector<engine::Ref<engine::GameObject>> lookAtArray;
    engine::Ref<engine::GameObject> MainCamera;

    // Builds the board; runs each time the board is shown.
    void Start_();
    void SelectLevel(int index);
    void Start_Game();
    void Select_Env();
    void LevelSelected();
    void Environmen_Sel(bool Forest);
    void SelectLevelAnimal(std::string name);
    void Backtomain();
    void backtoLevel();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<LevelSelection2_KT1>& t);
};
