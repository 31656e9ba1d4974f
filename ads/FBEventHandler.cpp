/*
 * Owns the current interstitial and rewarded video and steers them by the network's notifications.
 * A load creates the advert, hooks its callbacks and starts it; the loaded callback raises an
 * availability flag that the show methods check, and closing begins the next load. Interstitial
 * failures move on through the placements using firstIDcheck and secondIDcheck. Replaced adverts
 * pass through Retire and are destroyed in the next Update, because the replacement often happens
 * inside one of their own callbacks.
 */
#include "ads/FBEventHandler.hpp"

#include <exception>

#include "ads/Adscaller.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "kits/ads/AdNetwork.hpp"

LONGSHOT_COMPONENT(FBEventHandler, engine::Behaviour)

using kits::ads::AdKind;
using kits::ads::AdNetwork;

void FBEventHandler::Reflect(engine::TypeBuilder<FBEventHandler>& t) {
    t.field("is_Available_Interest", &FBEventHandler::is_Available_Interest)
        .field("is_Available_RewardVideo", &FBEventHandler::is_Available_RewardVideo)
        .field("is_Complete_Video", &FBEventHandler::is_Complete_Video)
        .field("count_VideoAttempt", &FBEventHandler::count_VideoAttempt)
        .field("firstIDcheck", &FBEventHandler::firstIDcheck)
        .field("secondIDcheck", &FBEventHandler::secondIDcheck)
        .field("didClose", &FBEventHandler::didClose)
        .field("didClose_video", &FBEventHandler::didClose_video)
        .field("loadOnStart", &FBEventHandler::loadOnStart)
        .method("LoadInterstitial", &FBEventHandler::LoadInterstitial)
        .method("ShowInterstitial", &FBEventHandler::ShowInterstitial)
        .method("LoadRewardedVideo", &FBEventHandler::LoadRewardedVideo)
        .method("ShowRewardedVideo", &FBEventHandler::ShowRewardedVideo);
}

void FBEventHandler::Awake() {
    instance = this;
    engine::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void FBEventHandler::Start() {
    try {
        // This clears the availability flags, so it has to run before a load reports success;
        // otherwise a ready advert would be forgotten.
        is_Available_Interest = false;
        is_Available_RewardVideo = false;
        is_Complete_Video = false;
        count_VideoAttempt = 0;
        if (loadOnStart) LoadInterstitial();
    } catch (const std::exception& e) {
        engine::Log("ex-{}", e.what());
    }
}

void FBEventHandler::Retire(std::unique_ptr<kits::ads::Ad>& ad) {
    if (!ad) return;
    // The advert is disposed at once but its object stays alive, since the callback now running,
    // and the error text passed to it, may belong to it.
    ad->Dispose();
    retired_.push_back(std::move(ad));
}

void FBEventHandler::Update() {
    retired_.clear();
}

void FBEventHandler::LoadInterstitial() {
    AdNetwork* network = AdNetwork::Current();
    // Without a network the method leaves before Retire, so the present advert stays in place.
    if (!network) return;
    Retire(interstitialAd);
    // No flag set picks placement 0, the first flag alone picks 1, both pick 2. Success clears
    // both, so the next load begins at 0 again.
    const int which = !firstIDcheck ? 0 : !secondIDcheck ? 1 : 2;
    interstitialAd = network->Create(AdKind::Interstitial, interstitialPlacements[which]);
    interstitialAd->Register(gameObject());
    auto& on = interstitialAd->on;
    on.loaded = [this] {
        engine::Log("Interstitial ad fb loaded.");
        didClose = false;
        is_Available_Interest = true;
        firstIDcheck = false;
        secondIDcheck = false;
    };
    on.failed = [this](const std::string& error) { InterstitialFailed(error); };
    on.impression = [] { engine::Log("Interstitial ad fb logged impression."); };
    on.clicked = [] { engine::Log("Interstitial ad fb clicked."); };
    on.closed = [this] { InterstitialClosed(); };
    // Load comes last because it may notify at once, and the handlers must be in place by then.
    interstitialAd->Load();
}

void FBEventHandler::InterstitialFailed(const std::string& error) {
    engine::Log("Interstitial ad fb failed to load with error: {}", error);
    is_Available_Interest = false;
    // A failure of placement 0 sets the first flag and loads 1; a failure of 1 sets the second and
    // loads 2; a failure of 2 stops the chain. Both flags then stay set, so a later load request
    // tries placement 2 again until one succeeds.
    if (!firstIDcheck) {
        firstIDcheck = true;
    } else if (!secondIDcheck) {
        secondIDcheck = true;
    } else {
        return;  // all three placements have failed
    }
    LoadInterstitial();
}

void FBEventHandler::InterstitialClosed() {
    engine::Log("Interstitial ad did close.");
    didClose = true;
    if (interstitialAd) {
        // Disposing here covers the case where LoadInterstitial returns early for want of a
        // network. Otherwise Retire disposes the same advert a second time.
        interstitialAd->Dispose();
        LoadInterstitial();
    }
}

void FBEventHandler::ShowInterstitial() {
    if (!is_Available_Interest || !interstitialAd) return;
    interstitialAd->Show();
    is_Available_Interest = false;
}

void FBEventHandler::LoadRewardedVideo() {
    AdNetwork* network = AdNetwork::Current();
    if (!network) return;
    Retire(rewardedVideoAd);
    rewardedVideoAd = network->Create(AdKind::RewardedVideo, rewardedPlacement);
    rewardedVideoAd->Register(gameObject());
    auto& on = rewardedVideoAd->on;
    on.loaded = [this] {
        engine::Log("RewardedVideo ad loaded.");
        is_Available_RewardVideo = true;
        didClose_video = false;
    };
    // There is a single rewarded placement and no retry here; a later ShowRewardedOffer call
    // starts another load.
    on.failed = [this](const std::string& error) {
        engine::Log("RewardedVideo ad failed to load with error: {}", error);
        is_Available_RewardVideo = false;
    };
    on.impression = [] { engine::Log("RewardedVideo ad logged impression."); };
    on.clicked = [] { engine::Log("RewardedVideo ad clicked."); };
    on.rewardValidated = [] {
        engine::Log("Rewarded video ad validated by server");
        // The mediation layer is looked up at call time because it may be gone. This handler and
        // the completed one both report, and rewardOwed_ there reduces them to one payment.
        if (Adscaller* layer = Adscaller::instance.get()) layer->OnVideoReward();
    };
    on.completed = [] {
        engine::Log("Rewarded video ad Completed by server");
        if (Adscaller* layer = Adscaller::instance.get()) layer->OnVideoReward();
    };
    on.closed = [this] { RewardedClosed(); };
    rewardedVideoAd->Load();
}

void FBEventHandler::RewardedClosed() {
    engine::Log("Rewarded video ad did close.");
    didClose_video = true;
    if (rewardedVideoAd) {
        rewardedVideoAd->Dispose();
        is_Available_RewardVideo = false;
        LoadRewardedVideo();
    }
}

void FBEventHandler::ShowRewardedVideo() {
    // The availability flag stays up during the show and falls in RewardedClosed.
    if (is_Available_RewardVideo && rewardedVideoAd) rewardedVideoAd->Show();
}

void FBEventHandler::OnDestroy() {
    if (interstitialAd) interstitialAd->Dispose();
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    engine::Log("InterstitialAdTest was destroyed!");
}
