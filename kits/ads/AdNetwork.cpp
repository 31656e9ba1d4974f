#include "kits/ads/AdNetwork.hpp"

#include <algorithm>

namespace kits::ads {

namespace {
std::unique_ptr<AdNetwork> g_network;
}

AdNetwork::~AdNetwork() = default;

std::unique_ptr<Ad> AdNetwork::Create(AdKind kind, std::string placement) {
    auto ad = std::make_unique<Ad>(*this, kind, std::move(placement));
    live_.push_back(ad.get());
    return ad;
}

void AdNetwork::Forget(Ad& ad) {
    live_.erase(std::remove(live_.begin(), live_.end(), &ad), live_.end());
    for (auto* list : {&pending_, &delivering_})
        for (Pending& p : *list)
            if (p.ad == &ad) p.ad = nullptr;
}

void AdNetwork::Notify(Ad& ad, std::function<void(Ad&)> fn) {
    pending_.push_back({&ad, std::move(fn)});
}

void AdNetwork::Pump(float) {
    // Handlers may load, dispose or destroy adverts; those still waiting here are skipped then.
    delivering_ = std::move(pending_);
    pending_.clear();
    for (size_t i = 0; i < delivering_.size(); ++i) {
        Pending p = delivering_[i];
        // The advert may have been disposed, or its owner destroyed, since.
        if (!p.ad || p.ad->isDisposed()) continue;
        if (p.ad->ownerGone()) {
            p.ad->Dispose();
            continue;
        }
        p.fn(*p.ad);
    }
    delivering_.clear();
}

void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
    g_network = std::move(network);
}
AdNetwork* AdNetwork::Current() {
    return g_network.get();
}
void AdNetwork::Uninstall() {
    g_network.reset();
}

}  // namespace kits::ads
