/*
 * Carries settings between the panel's controls and the game. Opening fills the controls from the
 * current state, and each handler passes a change the other way. The look settings are saved on
 * every change and read back once in Awake, while quality, music and sound are refreshed by
 * OnEnable at each opening. Handlers that read a control do nothing if it is unset.
 */
#include "menus/SettingPanel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "state/LookSettings.hpp"

LONGSHOT_COMPONENT(SettingPanel, engine::Behaviour)

void SettingPanel::Reflect(engine::TypeBuilder<SettingPanel>& t) {
    t.field("MySLider", &SettingPanel::MySLider)
        .method("QualityFun", &SettingPanel::QualityFun)
        .method("Musicfun", &SettingPanel::Musicfun)
        .field("LookSlider", &SettingPanel::LookSlider)
        .field("ScopedSlider", &SettingPanel::ScopedSlider)
        .field("InvertToggle", &SettingPanel::InvertToggle)
        .field("LeftHandedToggle", &SettingPanel::LeftHandedToggle)
        .field("MusicToggle", &SettingPanel::MusicToggle)
        .field("SoundToggle", &SettingPanel::SoundToggle)
        .method("Soundfun", &SettingPanel::Soundfun)
        .method("LookFun", &SettingPanel::LookFun)
        .method("ScopedFun", &SettingPanel::ScopedFun)
        .method("InvertFun", &SettingPanel::InvertFun)
        .method("LeftHandedFun", &SettingPanel::LeftHandedFun);
}

void SettingPanel::QualityFun() {
    if (!MySLider) return;
    // The cast drops the fraction, so 2.7 selects level 2.
    engine::QualitySettings::SetQualityLevel(static_cast<int>(MySLider->value()));
}

void SettingPanel::Musicfun() {
    // Flips the flag without reading the toggle, so each notification must stand for one real
    // change. True means muted, as MusicSwitch copies it to mute.
    ismusic = !ismusic;
}

void SettingPanel::Soundfun() {
    issound = !issound;
    // Applied here on the flip, whereas ismusic is polled by MusicSwitch.
    engine::AudioListener::pause = issound;
}

// The panel opens on the saved look settings, without calling back into itself.
void SettingPanel::Awake() {
    // Must come before Current, whose values fill the controls below.
    look::Reload();
    const look::Settings& s = look::Current();
    if (LookSlider) LookSlider->SetValueWithoutNotify(float(s.lookPercent));
    if (ScopedSlider) ScopedSlider->SetValueWithoutNotify(float(s.scopedPercent));
    if (InvertToggle) InvertToggle->SetIsOnWithoutNotify(s.invert);
    if (LeftHandedToggle) LeftHandedToggle->SetIsOnWithoutNotify(s.leftHanded);
}

// The quality level and both switches last for the run, not in the panel: a panel opened again
// (or in another scene) shows them as they are, without calling back into itself.
void SettingPanel::OnEnable() {
    if (MySLider)
        MySLider->SetValueWithoutNotify(float(engine::QualitySettings::GetQualityLevel()));
    // Inverted, because the flag is true when music is off.
    if (MusicToggle) MusicToggle->SetIsOnWithoutNotify(!ismusic);
    if (SoundToggle) SoundToggle->SetIsOnWithoutNotify(issound);
}

namespace {
int Percent(const engine::ui::Slider& slider) {
    // Rounds before clamping, so 49.6 counts as 50, and a slider with a wider range still gives an
    // allowed percentage.
    const int v = static_cast<int>(std::lround(slider.value()));
    return std::clamp(v, look::kMinPercent, look::kMaxPercent);
}
}  // namespace

void SettingPanel::LookFun() {
    if (!LookSlider) return;
    // Current gives the shared settings by reference, so this changes the object itself, and Save
    // then receives it whole, with the other settings as they were.
    look::Current().lookPercent = Percent(*LookSlider);
    look::Save(look::Current());
}

void SettingPanel::ScopedFun() {
    if (!ScopedSlider) return;
    look::Current().scopedPercent = Percent(*ScopedSlider);
    look::Save(look::Current());
}

void SettingPanel::InvertFun() {
    if (!InvertToggle) return;
    look::Current().invert = InvertToggle->isOn();
    look::Save(look::Current());
}

void SettingPanel::LeftHandedFun() {
    if (!LeftHandedToggle) return;
    look::Current().leftHanded = LeftHandedToggle->isOn();
    look::Save(look::Current());
}
