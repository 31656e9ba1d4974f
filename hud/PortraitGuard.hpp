#pragma once
// The hunt is played in landscape. While the window is taller than wide it shows its message
// ("rotate your device") over the game, paused as the pause button pauses it; turned back to
// landscape, the message goes and a hunt this guard paused carries on (one the player had
// paused stays paused).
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
    bool pausedByUs_ = false;
};
