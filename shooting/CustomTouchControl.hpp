#pragma once
// The touch zoom dial: dragging it down zooms in, up zooms out. Its position runs from 0 to 5
// and selects the active rifle's zoom step; the dial turns with it, clicks and shows the step.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace engine
class Gun;

class CustomTouchControl : public engine::Behaviour {
  public:
    bool startDrag = false;
    float movingSpeed = 0.1f;  // dial degrees per drag step
    float minValue = -64.f;
    float maxValue = -3.f;
    float min_ = -3.f;       // current dial angle
    float rateOfZoom = 0.f;  // 0..5
    std::vector<engine::Ref<engine::GameObject>> playerGuns;
    engine::Ref<engine::GameObject> currentPlayerGun;
    engine::Ref<Gun> currentGunRef;
    engine::AudioClipPtr zoomingClip;
    engine::Ref<engine::AudioSource> myClip;
    engine::Ref<engine::ui::Text> zoomingText;

    void StartDraging() { startDrag = true; }
    void StopDraging() { startDrag = false; }
    void FindActiveGun();
    void GetGunScript();
    void StartDragUpOrDown(float value);
    void SetSniperZoom(float value);
    void PlayZoomingSound();
    void DisplayZoomingText(float value);

    void Start() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<CustomTouchControl>& t);

  private:
    void TurnDial();
};
