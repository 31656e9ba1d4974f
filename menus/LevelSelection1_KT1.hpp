#pragma once
// The selection screen's environment and mode buttons (Forest, Snow, Desert; easy, boss and
// zombie hunts; Select), the zombie hunt's level buttons, and the level board of progress
// "Unlocked1", on which every open level animates.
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

class LevelSelection1_KT1 : public engine::Behaviour {
  public:
    // 1-based number of the zombie-hunt level being played.
    static inline int levelnum = 0;
    // Which level list the mode screen opens: 1 the zombie list, 2 the animal-hunt list.
    static inline int num = 0;
    // 1 when kills are counted by the zombie hunt instead of the animal hunt.
    static inline int mod = 0;
    // Name handed to SelectLevelAnimal; empty stands for "none".
    static inline std::string AnimalName;

    // The progress that opens Snow, Desert and the boss hunt ("Unlocked" 6: the seventh level).
    static constexpr int kOpensAt = 6;

    // The selection screen.
    std::vector<engine::Ref<engine::GameObject>> borders;   // 0 Forest, 1 Snow, 2 Desert
    std::vector<engine::Ref<engine::GameObject>> borders1;  // 0 easy hunt, 1 boss hunt
    engine::Ref<engine::GameObject> glowimg;
    engine::Ref<engine::GameObject> Alert1;
    engine::Ref<engine::GameObject> Alert2;
    engine::Ref<engine::GameObject> Alert3;
    engine::Ref<engine::ui::Button> Start_button1;
    engine::Ref<engine::ui::Button> Start_button2;
    engine::Ref<engine::GameObject> Mission1Levels;
    engine::Ref<engine::GameObject> Mission2Levels;
    engine::Ref<engine::GameObject> Mission3Levels;
    engine::Ref<engine::GameObject> Modescrollview;
    engine::Ref<engine::GameObject> loadinglevel;
    engine::Ref<engine::GameObject> zombieLevelSelection;
    engine::Ref<engine::GameObject> levelselection;
    engine::Ref<engine::GameObject> BackMain;
    engine::Ref<engine::GameObject> loading;

    // Its level board.
    std::vector<engine::Ref<engine::GameObject>> Levels;
    std::vector<engine::Ref<engine::GameObject>> LevelSelectors;
    engine::Ref<engine::ui::Button> Start_button;
    engine::Ref<engine::ui::Text> Obj_text;
    engine::Ref<engine::GameObject> GunSelectionPanel;
    engine::Ref<engine::GameObject> GunsModels;
    int UnlockedLevelss = 0;
    std::vector<engine::Ref<engine::GameObject>> lookAtArray;
    engine::Ref<engine::GameObject> MainCamera;

    void Environmen_SelForest();
    void Environmen_SelSnow();
    void Desert_Selection();
    void onEasyButton();
    void onZombieButton();
    void onBossButton();
    void Alert1Off();
    void Alert2Off();
    void Alert3Off();
    void SelectBtnOnModeSelection();
    void LevelZombiemode(int level);
    void Zombieload();
    void MissionsSliderOff();
    void OnBackButton();
    void Loadoff();
    void AllBordersoff();
    void AllBorders1off();
    void Backtomain();
    void backtoLevel();
    void LevelSelected();

    // The board.
    void Start_();
    void SelectLevel(int index);
    void Start_Game();
    void Select_Env();
    void SelectLevelAnimal(std::string name);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<LevelSelection1_KT1>& t);

  private:
    bool Locked(const engine::Ref<engine::GameObject>& alert, const char* alertOff);
    void OpenPanel(const engine::Ref<engine::GameObject>& panel);
    void Highlight(const std::vector<engine::Ref<engine::GameObject>>& frames, size_t entry);
};
