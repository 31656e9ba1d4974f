#pragma once
// Brings up the advert and analytics layer once the player has agreed ("GDPRConsentAd" = 1):
// the advert network named by content/ads/mediation.xml, the persistent object with the
// mediation layer and the advert loader, and the analytics back end with its start-up check.
// Before consent, and after a refusal, none of it runs: no network, no queue, no file. Each frame
// it delivers the network's and the back end's notifications on the main thread.
#include <string>

#include "engine/core/EngineSystem.hpp"

namespace engine {
class Engine;
}

class AdvertLayer final : public engine::EngineSystem {
  public:
    // Tests and scripts may ask for the scripted network instead of the configured one.
    static inline bool useScriptedNetwork = false;

    static AdvertLayer* Current();
    bool started() const { return started_; }

    void OnFrameStart() override;
    void OnAfterUpdate() override;
    ~AdvertLayer() override;

  private:
    void Start();
    bool started_ = false;
};

// Installs the layer into an engine (the app does, once).
void InstallAdvertLayer(engine::Engine& engine);
// The address analytics batches go to, from content/settings.json ("" when not set).
std::string AnalyticsEndpoint();
