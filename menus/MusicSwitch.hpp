#pragma once
// Marks an audio source as music: it is muted while the settings panel's music switch is off
// (SettingPanel::ismusic set), in the menus and in the levels alike. Effects are left alone.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class MusicSwitch : public engine::Behaviour {
  public:
    void Update() override;
    static void Reflect(engine::TypeBuilder<MusicSwitch>& t);
};
