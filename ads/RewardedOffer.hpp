#pragma once
// A "watch a video for coins" button: shown only while the advert layer has a rewarded video
// ready (never before the player has agreed to adverts); pressing it asks the mediation layer to
// show the video, which pays its coins once when watched to the end.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

class RewardedOffer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> button;  // the object shown while an offer stands

    void Watch();
    void Update() override;
    static void Reflect(engine::TypeBuilder<RewardedOffer>& t);
};
