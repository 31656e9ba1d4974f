#pragma once
// The zombie hunt's level manager: shows the level's content, places the player at its start,
// writes its objective line, counts the infected animals killed and completes the level at its
// kill target, storing the level under "Unlock" for the zombie list's locks.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

class GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<GameManager> Instance;

    engine::Ref<engine::Transform> player1;
    std::vector<engine::Ref<engine::Transform>> startpoint;
    std::vector<engine::Ref<engine::GameObject>> Level;
    int num = 0;
    int deadanimal = 0;
    std::vector<int> Animalkill;
    engine::Ref<engine::ui::Text> mytext;

    // The objective line of a level number ("" where it leaves the text as it is).
    static std::string ObjectiveFor(int levelnum);

    void enemydeadcount();
    void LevelCompete();
    void waitplayer();
    void waitonplayer();

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<GameManager>& t);

  private:
    template <typename T>
    static T* Entry(std::vector<engine::Ref<T>>& list, int levelnum);
};
