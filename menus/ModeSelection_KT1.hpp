#pragma once
// Takes the lock marks off the mode and environment cards as the Forest progress allows (entries
// 1 and 3 at "Unlocked" 6, entry 2 at 10; a card's first and third children are its marks), and
// keeps "ModeOpen" within 1..3.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class ModeSelection_KT1 : public engine::Behaviour {
  public:
    static inline engine::Ref<ModeSelection_KT1> inst;

    std::vector<engine::Ref<engine::GameObject>> levelsContent;
    engine::Ref<engine::GameObject> buttonSound;  // kept for the scene; nothing uses it
    int levelOpen = 0;

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<ModeSelection_KT1>& t);

  private:
    void Unlock(size_t entry);
};
