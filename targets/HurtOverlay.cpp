/*
 * Shows the blood image on a blow and hides it again through a delayed call.
 */
#include "targets/HurtOverlay.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"

LONGSHOT_COMPONENT(HurtOverlay, engine::Behaviour)

void HurtOverlay::Reflect(engine::TypeBuilder<HurtOverlay>& t) {
    t.field("DamageImage", &HurtOverlay::DamageImage)
        .field("showSeconds", &HurtOverlay::showSeconds)
        .method("ApplyDamage", &HurtOverlay::ApplyDamage)
        .method("HideImage", &HurtOverlay::HideImage);
}

void HurtOverlay::Start() {
    // An image assigned beforehand is kept; without a HUD instance the field stays empty and later
    // blows show nothing.
    if (DamageImage) return;
    if (GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get())
        DamageImage = hud->BloodImage;
}

void HurtOverlay::ApplyDamage(float damageReceived) {
    // A blow of zero or less returns here, so it leaves a countdown already running untouched.
    if (!DamageImage || damageReceived <= 0.f) return;
    DamageImage->SetActive(true);
    CancelInvoke("HideImage");  // each blow shows it a full second
    Invoke("HideImage", showSeconds);
}

void HurtOverlay::HideImage() {
    if (DamageImage) DamageImage->SetActive(false);
}
