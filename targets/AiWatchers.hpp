#pragma once
// Two watchers around the animal brain: `ChangeAi` swaps a calm animal for its aggressive
// version once the player comes within `max_followdistance`; `CheckAIWorking` removes an
// animal whose brain has gone (it died).
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine
namespace kits {
class AnimalAI;
}

class ChangeAi : public engine::Behaviour {
  public:
    engine::Ref<engine::NavMeshAgent> navAgent;
    float distance = 0.f;
    engine::Ref<engine::GameObject> AggrasiveModel;
    engine::Ref<engine::Transform> Target;
    engine::Ref<kits::AnimalAI> animalAI;
    float max_followdistance = 25.f;

    void InstiateAggrasiveAnimal();

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<ChangeAi>& t);

  private:
    bool swapped_ = false;
};

class CheckAIWorking : public engine::Behaviour {
  public:
    void Update() override;
    static void Reflect(engine::TypeBuilder<CheckAIWorking>&) {}
};
