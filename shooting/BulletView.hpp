#pragma once
// Where the bullet camera stands while it follows a flight. It rides a little behind, beside and
// above the bullet and looks at the point the bullet will strike, so the bullet and its target
// share the frame from the first frame, the target in the middle. It never stands inside
// geometry: the way back from the bullet to its place is cast and it stops short of anything
// there. For the final metres it stops and watches the bullet go in. While it is on, the HUD's
// controls (HideWhileOn, bound in the scene) are out of sight and the aim marker and reticles
// stay hidden; the shot message stays. A tap, Fire1 or Space skips the flight to its final
// metres (Gun::SkipToImpact).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class BulletView : public engine::Behaviour {
  public:
    // The bullet camera is showing a flight (for the HUD and the touch controls).
    static inline bool On = false;

    float Back = 0.7f;   // behind the bullet
    float Side = 0.18f;  // to its right
    float Up = 0.1f;     // above it
    // Within this many units of the point it will strike the camera holds still and watches.
    float ImpactDistance = 5.f;
    float Clearance = 0.1f;  // kept from anything between the bullet and the camera
    float SkipShort = 6.f;   // a skip puts the bullet this far before what it will strike
    std::vector<engine::Ref<engine::GameObject>> HideWhileOn;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<BulletView>& t);

  private:
    bool Following() const;
    void SetOn(bool on);
    // Where the camera rides now, kept clear of geometry.
    engine::Vector3 Place(engine::Vector3 bullet, engine::Vector3 dir) const;

    bool holding_ = false;  // the final metres: the camera stands still
    engine::Vector3 holdAt_{0.f};
    std::vector<engine::Ref<engine::GameObject>> hidden_;
};
