/*
 * Checks the window's shape every frame and, in portrait, either pauses the hunt or holds just the
 * time scale. A flag remembers which was done, so that landscape undoes only what this guard did.
 */
#include "hud/PortraitGuard.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "state/TimeScaleRule.hpp"

LONGSHOT_COMPONENT(PortraitGuard, engine::Behaviour)

void PortraitGuard::Reflect(engine::TypeBuilder<PortraitGuard>& t) {
    t.field("message", &PortraitGuard::message);
}

bool PortraitGuard::Portrait() {
    // A square window counts as landscape.
    return engine::Screen::height > engine::Screen::width;
}

void PortraitGuard::Update() {
    const bool portrait = Portrait();
    if (portrait != portrait_) {
        portrait_ = portrait;
        if (message) message->SetActive(portrait);
    }
    GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get();
    if (!hud) return;
    if (portrait) {
        if (hud->InPlay()) {
            // Also a hunt whose briefing closes under the message waits.
            hud->PauseHunt();
            pausedByUs_ = true;
        } else if (!hud->paused() && !timescale::IsHeld()) {
            // The briefing or a result panel under the message: the world waits too.
            timescale::Hold(timescale::Holder::Pause, kWaitingScale);
            heldByUs_ = true;
        }
        return;
    }
    if (pausedByUs_) {
        pausedByUs_ = false;
        // The hunt may have been resumed by other means meanwhile, so it is resumed only if still
        // paused.
        if (hud->paused()) hud->ResumeHunt();
    }
    // Both flags are set when a briefing closes under the message, so this follows the resume and
    // releases the hold only if it is still there.
    if (heldByUs_) {
        heldByUs_ = false;
        if (!hud->paused() && timescale::IsHeldBy(timescale::Holder::Pause))
            timescale::Release(timescale::Holder::Pause, 1.f);
    }
}
