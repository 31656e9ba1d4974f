#pragma once
// The hunt's binding of the objective handler: it starts the level's objectives when the
// hunter presses OK on the briefing, shows each objective's message as it comes into play, and
// finishes a kill objective once its last animal is dead. Places (ObjectiveZone) finish the
// others. Levels without objectives leave it idle.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class ObjectiveHandler;

class MissionObjectives : public engine::Behaviour {
  public:
    engine::Ref<ObjectiveHandler> handler;
    std::vector<std::string> messages;  // by objective of the level in play
    bool begun = false;
    int shown = -1;  // the objective whose message was last shown

    void Update() override;
    static void Reflect(engine::TypeBuilder<MissionObjectives>& t);
};
