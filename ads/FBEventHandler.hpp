#pragma once
// Keeps one interstitial and one rewarded-video advert of the installed network ready for the
// advert mediation layer to show: up to three interstitial placements tried in turn, each advert
// loaded again after it has been closed, the network's reward notifications passed on. Every
// notification writes its log line. Its object survives scene loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace kits::ads {
class Ad;
}

class FBEventHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<FBEventHandler> instance;

    std::unique_ptr<kits::ads::Ad> interstitialAd;
    std::unique_ptr<kits::ads::Ad> rewardedVideoAd;
    bool is_Available_Interest = false;
    bool is_Available_RewardVideo = false;
    bool is_Complete_Video = false;
    int count_VideoAttempt = 0;
    bool firstIDcheck = false;
    bool secondIDcheck = false;
    bool didClose = false;
    bool didClose_video = false;

    // The placement identifiers, filled by the mediation layer from its configuration.
    std::string interstitialPlacements[3];
    std::string rewardedPlacement;
    // Loads on start, as the phone build does (off on the desktop unless the configuration says).
    bool loadOnStart = false;

    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedVideo();
    void ShowRewardedVideo();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<FBEventHandler>& t);

  private:
    // An advert replaced from inside one of its own notifications is kept until the next frame.
    void Retire(std::unique_ptr<kits::ads::Ad>& ad);
    std::vector<std::unique_ptr<kits::ads::Ad>> retired_;
    void InterstitialFailed(const std::string& error);
    void InterstitialClosed();
    void RewardedClosed();
};
