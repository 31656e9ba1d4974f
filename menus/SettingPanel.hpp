#pragma once
// The settings panel: the graphics quality slider and the music and sound switches.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class Slider;
}

class SettingPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Slider> MySLider;
    static inline bool issound = false;  // true while all audio is paused by the sound switch
    static inline bool ismusic = false;  // flipped by the music switch

    void QualityFun();
    void Musicfun();
    void Soundfun();

    static void Reflect(engine::TypeBuilder<SettingPanel>& t);
};
