#pragma once
// The mission blocks of the hunt: switches on the block of a mission level (index 45 and
// above) and names, through `index`, the block whose mission controller holds the target
// count of every level from 15 on.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class Level_Managerss : public engine::Behaviour {
  public:
    static inline engine::Ref<Level_Managerss> instance;
    std::vector<engine::Ref<engine::GameObject>> levels;  // each carries a MissionController
    int index = 0;

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<Level_Managerss>& t);
};
