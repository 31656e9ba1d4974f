#include "hud/PortraitGuard.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"

LONGSHOT_COMPONENT(PortraitGuard, engine::Behaviour)

void PortraitGuard::Reflect(engine::TypeBuilder<PortraitGuard>& t) {
    t.field("message", &PortraitGuard::message);
}

bool PortraitGuard::Portrait() {
    return engine::Screen::height > engine::Screen::width;
}

void PortraitGuard::Update() {
    const bool portrait = Portrait();
    if (portrait == portrait_) return;
    portrait_ = portrait;
    if (message) message->SetActive(portrait);
    GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get();
    if (!hud) return;
    if (portrait) {
        pausedByUs_ = hud->InPlay();
        if (pausedByUs_) hud->PauseHunt();
    } else if (pausedByUs_) {
        pausedByUs_ = false;
        if (hud->paused()) hud->ResumeHunt();
    }
}
