/*
 * Polls each frame for two conditions that replace or remove an animal. The first watcher measures
 * the distance to the object tagged "Player" and, once it is close enough, spawns the aggressive
 * model in place and destroys its own object. The second destroys its object as soon as no
 * AnimalAI component is found on it.
 */
#include "targets/AiWatchers.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "kits/ai/AnimalAI.hpp"

LONGSHOT_COMPONENT(ChangeAi, engine::Behaviour)
LONGSHOT_COMPONENT(CheckAIWorking, engine::Behaviour)

void ChangeAi::Reflect(engine::TypeBuilder<ChangeAi>& t) {
    t.field("navAgent", &ChangeAi::navAgent)
        .field("distance", &ChangeAi::distance)
        .field("AggrasiveModel", &ChangeAi::AggrasiveModel)
        .field("Target", &ChangeAi::Target)
        .field("animalAI", &ChangeAi::animalAI)
        .field("max_followdistance", &ChangeAi::max_followdistance)
        .method("InstiateAggrasiveAnimal", &ChangeAi::InstiateAggrasiveAnimal);
}

void ChangeAi::Start() {
    navAgent = GetComponent<engine::NavMeshAgent>();
    animalAI = GetComponent<kits::AnimalAI>();
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
        Target = &player->transform();
}

void ChangeAi::Update() {
    // Looked up again each frame, so a player that appears after Start() or is replaced is still
    // found.
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player || swapped_) return;
    Target = &player->transform();
    distance = glm::length(player->transform().position() - transform().position());
    // Straight-line distance, height included, and strictly less: with the default 25, an offset
    // of (15, 0, 20) is exactly 25 and does not swap yet.
    if (distance < max_followdistance) {
        if (navAgent && !navAgent->enabled()) navAgent->SetEnabled(true);
        InstiateAggrasiveAnimal();
    }
}

// Once: the removal waits for the end of the frame, and this animal must not spawn a second copy.
void ChangeAi::InstiateAggrasiveAnimal() {
    if (swapped_) return;
    swapped_ = true;
    // Without a model nothing is spawned, but the animal is still removed below.
    if (AggrasiveModel)
        engine::Instantiate(*AggrasiveModel, transform().position(), transform().rotation());
    engine::Destroy(&gameObject());
}

void CheckAIWorking::Update() {
    if (!GetComponent<kits::AnimalAI>()) engine::Destroy(&gameObject());
}
