#pragma once
// The scope readout under the crosshair: over a target the plain aim marker turns green (which
// makes the next shot a bullet-camera shot), the zone and the distance are shown; over anything
// else the marker turns red and the texts go. A ray into the open keeps the last state.
#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "kits/bullettime/CameraPreset.hpp"

class camRAy : public kits::CameraPreset {
  public:
    static inline engine::Ref<camRAy> instance;
    engine::Ref<engine::ui::Image> simpleAim;
    engine::Ref<engine::ui::Text> showDistance;
    engine::Ref<engine::ui::Text> BodyDetectiontext;
    static constexpr int ignoreWalkThru = -738197525;  // 0xD3FFFFEB
    // The readout runs before other frame steps, so a fire command in the same frame reads the
    // marker for this frame's aim.
    static constexpr int kReadoutOrder = -100;

    void Awake() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<camRAy>& t);

  private:
    void MarkerOn(bool target);
};
