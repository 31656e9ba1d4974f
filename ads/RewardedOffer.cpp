/*
 * Polls the loader's rewarded-video flag each frame to show or hide a button, and forwards the
 * button's press to the mediation layer.
 */
#include "ads/RewardedOffer.hpp"

#include "ads/Adscaller.hpp"
#include "ads/FBEventHandler.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(RewardedOffer, engine::Behaviour)

void RewardedOffer::Reflect(engine::TypeBuilder<RewardedOffer>& t) {
    t.field("button", &RewardedOffer::button).method("Watch", &RewardedOffer::Watch);
}

void RewardedOffer::Update() {
    if (!button) return;
    const FBEventHandler* loader = FBEventHandler::instance.get();
    const bool ready = Adscaller::instance && loader && loader->is_Available_RewardVideo;
    // SetActive is called on a change only, not in each frame.
    if (button->activeSelf() != ready) button->SetActive(ready);
}

void RewardedOffer::Watch() {
    if (Adscaller* layer = Adscaller::instance.get()) layer->ShowRewardedOffer();
}
