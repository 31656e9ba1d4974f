#pragma once
// The thumb controls for the hand the player shoots with. With "Settings.LeftHanded" at 1 the
// touch rig's controls (stick, look area, fire and the buttons around it) and the HUD's own
// thumb controls (scope, zoom slider and dial) change sides: each is mirrored about the
// screen's vertical middle, so their sizes and their distances from the edges stay. The
// setting is read when the scene starts and followed while it plays; information (pause,
// timer, coins, kills, cartridges) stays where it is.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class HandedLayout : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> rig;                    // the touch rig's root
    std::vector<engine::Ref<engine::GameObject>> mirrored;  // UI objects that change sides
    // Rig controls taken two by two whose places swap back after the mirror: the offset
    // cross's left and right arrows stay on their own sides of the cross.
    std::vector<engine::Ref<engine::GameObject>> keepSides;

    bool leftHanded() const { return mirroredNow_; }

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<HandedLayout>& t);

  private:
    void Apply(bool leftHanded);
    bool mirroredNow_ = false;
};
