#pragma once
// The advert mediation layer: decides what each of the game's advert moments shows, and when it
// shows nothing (a frequency cap between interstitials, none in the player's first level ever),
// drives the advert loader, and pays a rewarded video's coins once per video watched. Its object
// survives scene loads.
#include <string>

#include "ads/AdvertConfig.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

class Adscaller : public engine::Behaviour {
  public:
    static inline engine::Ref<Adscaller> instance;

    AdvertConfig config;
    int rewardsPaid = 0;  // this run
    int interstitialsShown = 0;

    // The advert moments of the menus and the HUD.
    void on_levelselection();
    void on_exit_AD();
    void on_fail_sucess_commercial_AD();
    void on_pause_AD();
    // The rewarded offer (a button on a panel): shows the video when one is ready.
    void ShowRewardedOffer();
    // The network says the player earned the reward; paid once per video shown.
    void OnVideoReward();

    // Key of the saved progress counting the levels the player has ended (its own key).
    static constexpr const char* kLevelsEndedKey = "AdsLevelsEnded";

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<Adscaller>& t);

  private:
    void Moment(const std::string& call);
    void Interstitial(const std::string& call);
    double lastInterstitial_ = -1e9;
    bool rewardOwed_ = false;
};
