#pragma once
// The hunt is played in landscape. While the window is taller than wide it shows its message
// ("rotate your device") over the game, paused as the pause button pauses it (a hunt whose
// briefing closes under the message is paused at once); turned back to landscape, the message
// goes and a hunt this guard paused carries on (one the player had paused stays paused). Under a
// briefing or a result panel only the time scale is held, and given back.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class PortraitGuard : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> message;

    static bool Portrait();

    void Update() override;
    static void Reflect(engine::TypeBuilder<PortraitGuard>& t);

  private:
    bool portrait_ = false;
    static constexpr float kWaitingScale = 0.001f;  // the pause's scale
    bool pausedByUs_ = false;                       // the hunt, as its pause button does
    bool heldByUs_ = false;                         // only the time scale (no hunt to pause)
};
