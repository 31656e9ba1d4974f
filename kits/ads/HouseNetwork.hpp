#pragma once
// The game's own advert network: cross-promotion of the other modes and rifles, served from
// content (content/ads/house.json and its pictures). Each placement has a fill rate and a load
// delay; a load checks its creative's picture on a worker thread and answers on the main thread
// once the delay has passed (in real time: adverts run while the game is paused). A shown
// advert is the HouseAdView prefab: a full-screen picture whose close button appears after 5
// seconds, or a 15-second rewarded sequence with a countdown and a skip that forfeits the reward.
#include <future>
#include <map>
#include <string>
#include <vector>

#include "kits/ads/AdNetwork.hpp"

namespace kits::ads {

struct HouseCreative {
    std::string headline;
    std::string text;
    std::vector<std::string> pictures;  // content paths; a rewarded video steps through them
};

struct HousePlacement {
    float fill = 1.f;       // chance that a load finds an advert
    float loadDelay = 1.f;  // seconds, real time
};

class HouseNetwork : public AdNetwork {
  public:
    static constexpr float kCloseAfter = 5.f;
    static constexpr float kVideoLength = 15.f;

    // Reads content/ads/house.json; false with one line in `error` when it is not usable.
    bool ReadCatalog(std::string& error);
    void SetCatalog(std::map<std::string, HousePlacement> placements,
                    std::vector<HouseCreative> creatives);

    std::string name() const override { return "house"; }
    void StartLoad(Ad& ad) override;
    void StartShow(Ad& ad) override;
    void Forget(Ad& ad) override;
    void Pump(float unscaledDeltaTime) override;

    // The view tells the network how the advert ended.
    void ViewClosed(Ad& ad, bool rewarded);
    void ViewClicked(Ad& ad);

  private:
    struct Loading {
        Ad* ad;
        float waitLeft;
        bool filled;
        size_t creative;
        std::future<std::string> check;  // empty when the picture is there, else why not
    };
    std::map<std::string, HousePlacement> placements_;
    std::vector<HouseCreative> creatives_;
    std::vector<Loading> loading_;
    std::map<Ad*, size_t> ready_;  // loaded adverts and their creative
    size_t nextCreative_ = 0;
};

}  // namespace kits::ads
