#pragma once
// An advert network behind the one advert surface. The installed network is what the game's
// advert loader creates its adverts from; none is installed until the player has agreed to
// adverts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kits/ads/Ad.hpp"

namespace kits::ads {

class AdNetwork {
  public:
    virtual ~AdNetwork();
    std::unique_ptr<Ad> Create(AdKind kind, std::string placement);

    // Main thread, once a frame: delivers due notifications and advances what is on screen.
    virtual void Pump(float unscaledDeltaTime);
    virtual std::string name() const = 0;

    // Called by Ad.
    virtual void StartLoad(Ad& ad) = 0;
    virtual void StartShow(Ad& ad) = 0;
    virtual void Forget(Ad& ad);

    static void Install(std::unique_ptr<AdNetwork> network);
    static AdNetwork* Current();
    static void Uninstall();

  protected:
    // Queues a notification for the next Pump; skipped if the advert is gone by then.
    void Notify(Ad& ad, std::function<void(Ad&)> fn);
    std::vector<Ad*> live_;

  private:
    struct Pending {
        Ad* ad;
        std::function<void(Ad&)> fn;
    };
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
};

}  // namespace kits::ads
