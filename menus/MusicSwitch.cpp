/*
 * Polls the music switch each frame and copies it to the mute flag, so flipping it needs no call
 * here.
 */
#include "menus/MusicSwitch.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Reflect.hpp"
#include "menus/SettingPanel.hpp"

LONGSHOT_COMPONENT(MusicSwitch, engine::Behaviour)

void MusicSwitch::Reflect(engine::TypeBuilder<MusicSwitch>&) {}

void MusicSwitch::Update() {
    if (auto* source = GetComponent<engine::AudioSource>()) source->mute = SettingPanel::ismusic;
}
