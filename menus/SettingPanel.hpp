#pragma once
// The settings panel: the graphics quality slider and the music and sound switches.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Slider;
class Toggle;
}  // namespace engine::ui

class SettingPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Slider> MySLider;
    // Beyond quality and sound: the look settings (state/LookSettings), saved as they change.
    engine::Ref<engine::ui::Slider> LookSlider;    // percent, 20..300
    engine::Ref<engine::ui::Slider> ScopedSlider;  // percent, 20..300
    engine::Ref<engine::ui::Toggle> InvertToggle;
    engine::Ref<engine::ui::Toggle> LeftHandedToggle;
    // The music and sound switches, set to the run's state each time the panel opens.
    engine::Ref<engine::ui::Toggle> MusicToggle;  // on while the music plays (ismusic clear)
    engine::Ref<engine::ui::Toggle> SoundToggle;  // "Sound off": on while issound is set
    static inline bool issound = false;  // true while all audio is paused by the sound switch
    static inline bool ismusic = false;  // flipped by the music switch

    void QualityFun();
    void Musicfun();
    void Soundfun();
    void LookFun();
    void ScopedFun();
    void InvertFun();
    void LeftHandedFun();
    void Awake() override;
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<SettingPanel>& t);
};
