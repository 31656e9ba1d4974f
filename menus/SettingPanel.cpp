#include "menus/SettingPanel.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Slider.hpp"

LONGSHOT_COMPONENT(SettingPanel, engine::Behaviour)

void SettingPanel::Reflect(engine::TypeBuilder<SettingPanel>& t) {
    t.field("MySLider", &SettingPanel::MySLider)
        .method("QualityFun", &SettingPanel::QualityFun)
        .method("Musicfun", &SettingPanel::Musicfun)
        .method("Soundfun", &SettingPanel::Soundfun);
}

void SettingPanel::QualityFun() {
    if (!MySLider) return;
    engine::QualitySettings::SetQualityLevel(static_cast<int>(MySLider->value()));
}

void SettingPanel::Musicfun() {
    ismusic = !ismusic;
}

void SettingPanel::Soundfun() {
    issound = !issound;
    engine::AudioListener::pause = issound;
}
