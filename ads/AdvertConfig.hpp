#pragma once
// The advert configuration the mediation layer runs on, read from content/ads/mediation.xml:
// the network, the placement identifiers, which call shows what, the frequency cap, the rewarded
// offer's coins and the analytics switch (off until the analytics back end says it is ready).
#include <map>
#include <string>

struct AdvertConfig {
    enum class Show { Nothing, Interstitial, RewardedVideo };

    std::string network = "house";
    std::string interstitialPlacements[3];
    std::string rewardedPlacement;
    std::map<std::string, Show> calls;  // on_levelselection, on_exit_AD, ...
    float minSecondsBetweenInterstitials = 60.f;
    bool noInterstitialInFirstLevel = true;
    int rewardCoins = 100;

    // The switch the main menu tests before its two reports.
    static inline bool analytics = false;

    // Reads the XML; on a problem keeps the defaults it has and says so in `error` (one line).
    bool Read(const std::string& xmlText, std::string& error);
    Show ShowFor(const std::string& call) const;
};
