#pragma once
// The rig's rifle handler: knows every rifle of the rig, makes one current and forwards the
// player's commands (fire, zoom, reload, switch, hold breath, aim offset) to it.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "shooting/Gun.hpp"

class GunHanddle : public engine::Behaviour {
  public:
    static inline engine::Ref<GunHanddle> instance;

    engine::Ref<engine::Camera> FPScamera;
    std::vector<engine::Ref<Gun>> Guns;
    int GunIndex = 0;
    engine::Ref<Gun> CurrentGun;
    engine::Ref<engine::ui::Slider> mainSlider;
    engine::Ref<engine::GameObject> myslider;
    engine::Ref<engine::GameObject> simpleaim;

    void Shoot();
    void ZoomToggle();
    void ZoomAdjust(int delta);
    void OffsetAdjust(engine::Vector2 delta);
    void Zoom();
    void Reload();
    void HoldBreath(int noiseMult);
    void SwitchGun(int index);
    void SwitchGun();  // the next rifle, wrapping to the first after the last
    void Hide(engine::GameObject*, bool) {}

    void Start() override;
    static void Reflect(engine::TypeBuilder<GunHanddle>& t);
};
