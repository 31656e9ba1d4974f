#pragma once
// The advert network's surface as the game's advert loader uses it: an interstitial or a
// rewarded-video advert for a placement, registered with an object, with notifications, load,
// show and dispose. Notifications always arrive on the main thread, in a later frame than the
// call that caused them (the network's Pump delivers them).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.hpp"

namespace engine {
class GameObject;
}

namespace kits::ads {

enum class AdKind { Interstitial, RewardedVideo };

struct AdNotifications {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> closed;
    std::function<void()> rewardValidated;  // rewarded videos: the network's server agrees
    std::function<void()> completed;        // rewarded videos: watched to the end
};

class AdNetwork;

class Ad {
  public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Closed, Disposed };

    Ad(AdNetwork& network, AdKind kind, std::string placement);
    virtual ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& placement() const { return placement_; }
    State state() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isDisposed() const { return state_ == State::Disposed; }

    // The object the advert belongs to: when it is destroyed, the advert is disposed.
    void Register(engine::GameObject& owner);
    AdNotifications on;

    void Load();
    // False (and nothing happens) unless it has loaded.
    bool Show();
    void Dispose();

    // For the networks: set the state and send a notification (on the main thread).
    void SetState(State s) { state_ = s; }
    bool ownerGone() const;
    AdNetwork& network() const { return network_; }

  private:
    AdNetwork& network_;
    AdKind kind_;
    std::string placement_;
    State state_ = State::Idle;
    engine::Ref<engine::GameObject> owner_;
    bool registered_ = false;
};

}  // namespace kits::ads
