/*
 * Turns named game moments into advert requests: the on_ methods hand their own name to Moment,
 * which looks it up in the configuration and goes on to Interstitial or ShowRewardedOffer. Both
 * reach the loader through FBEventHandler::instance and quietly do nothing without one. When no
 * advert is ready they start a load and return, so the request is dropped rather than queued. A
 * reward comes back later through OnVideoReward, tied to its show by rewardOwed_.
 */
#include "ads/Adscaller.hpp"

#include "ads/FBEventHandler.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "state/Coins.hpp"

LONGSHOT_COMPONENT(Adscaller, engine::Behaviour)

void Adscaller::Reflect(engine::TypeBuilder<Adscaller>& t) {
    t.field("rewardsPaid", &Adscaller::rewardsPaid)
        .field("interstitialsShown", &Adscaller::interstitialsShown)
        .method("on_levelselection", &Adscaller::on_levelselection)
        .method("on_exit_AD", &Adscaller::on_exit_AD)
        .method("on_fail_sucess_commercial_AD", &Adscaller::on_fail_sucess_commercial_AD)
        .method("on_pause_AD", &Adscaller::on_pause_AD)
        .method("ShowRewardedOffer", &Adscaller::ShowRewardedOffer);
}

void Adscaller::Awake() {
    instance = this;
    engine::Engine::Get().DontDestroyOnLoad(&gameObject());
}

// The loader gets its placements and starts loading both adverts.
void Adscaller::Start() {
    // config must be filled before this runs; AdvertLayer assigns it right after adding the
    // component. The placements are copied first because the two loads read them.
    FBEventHandler* loader = FBEventHandler::instance.get();
    if (!loader) return;
    for (int i = 0; i < 3; ++i)
        loader->interstitialPlacements[i] = config.interstitialPlacements[i];
    loader->rewardedPlacement = config.rewardedPlacement;
    loader->LoadInterstitial();
    loader->LoadRewardedVideo();
}

void Adscaller::on_levelselection() {
    Moment("on_levelselection");
}
void Adscaller::on_exit_AD() {
    Moment("on_exit_AD");
}
void Adscaller::on_fail_sucess_commercial_AD() {
    // A level has ended: the first one ever is not interrupted, later ones may be.
    const int ended = engine::PlayerPrefs::GetInt(kLevelsEndedKey);
    // Counting comes before Moment so that Interstitial sees the level just ended: the first end
    // stores 1 and is held back by the < 2 test, the second stores 2 and passes. The count stops
    // at 1000000, so it cannot overflow.
    if (ended < 1000000) engine::PlayerPrefs::SetInt(kLevelsEndedKey, ended + 1);
    Moment("on_fail_sucess_commercial_AD");
}
void Adscaller::on_pause_AD() {
    Moment("on_pause_AD");
}

void Adscaller::Moment(const std::string& call) {
    switch (config.ShowFor(call)) {
        case AdvertConfig::Show::Nothing:
            return;
        case AdvertConfig::Show::Interstitial:
            Interstitial(call);
            return;
        case AdvertConfig::Show::RewardedVideo:
            ShowRewardedOffer();
            return;
    }
}

void Adscaller::Interstitial(const std::string& call) {
    FBEventHandler* loader = FBEventHandler::instance.get();
    if (!loader) return;
    if (config.noInterstitialInFirstLevel && engine::PlayerPrefs::GetInt(kLevelsEndedKey) < 2)
        return;
    const double now = engine::Time::realtimeSinceStartup;
    // With a minimum of 60 seconds, an interstitial at 100 blocks requests until 160. The initial
    // -1e9 lets the first one of a run through.
    if (now - lastInterstitial_ < config.minSecondsBetweenInterstitials) return;
    if (!loader->is_Available_Interest) {
        loader->LoadInterstitial();
        return;
    }
    loader->ShowInterstitial();
    lastInterstitial_ = now;
    ++interstitialsShown;
    engine::Log("adverts: interstitial for {}", call);
}

void Adscaller::ShowRewardedOffer() {
    FBEventHandler* loader = FBEventHandler::instance.get();
    if (!loader) return;
    if (!loader->is_Available_RewardVideo) {
        loader->LoadRewardedVideo();
        return;
    }
    // Set before the show, so a reward notification that arrives during that call already finds
    // it.
    rewardOwed_ = true;
    loader->ShowRewardedVideo();
}

void Adscaller::OnVideoReward() {
    // Validated and completed both arrive for one video: one payment.
    if (!rewardOwed_) return;
    rewardOwed_ = false;
    coins::Add(config.rewardCoins);
    ++rewardsPaid;
    engine::Log("adverts: reward of {} coins paid", config.rewardCoins);
}
