/*
 * Runs the screen of one house advert from Begin to End. Update does nothing until Begin has set
 * ad_; from then on it counts unscaled time, refreshes the countdown and reveals the close button
 * when its time comes. Close and Skip both lead to End, which reports the outcome to the network
 * and destroys the view. The shared live_ list holds the enabled views, so that AdGone can find
 * the one showing a given advert.
 */
#include "kits/ads/HouseAdView.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "kits/ads/HouseNetwork.hpp"

namespace kits::ads {

LONGSHOT_COMPONENT(HouseAdView, engine::Behaviour)

void HouseAdView::Reflect(engine::TypeBuilder<HouseAdView>& t) {
    t.field("picture", &HouseAdView::picture)
        .field("headline", &HouseAdView::headline)
        .field("body", &HouseAdView::body)
        .field("countdown", &HouseAdView::countdown)
        .field("closeButton", &HouseAdView::closeButton)
        .field("closeLabel", &HouseAdView::closeLabel)
        .field("skipButton", &HouseAdView::skipButton)
        .method("Close", &HouseAdView::Close)
        .method("Skip", &HouseAdView::Skip)
        .method("Click", &HouseAdView::Click);
}

void HouseAdView::OnEnable() {
    live_.push_back(this);
}
void HouseAdView::OnDisable() {
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
}

void HouseAdView::Begin(HouseNetwork& network, Ad& ad, const HouseCreative& creative) {
    network_ = &network;
    ad_ = &ad;
    rewarded_ = ad.kind() == AdKind::RewardedVideo;
    pictures_ = creative.pictures;
    if (picture && !pictures_.empty()) picture->sprite = pictures_.front();
    if (headline) headline->text = creative.headline;
    if (body) body->text = creative.text;
    if (closeButton) closeButton->SetActive(false);
    if (skipButton) skipButton->SetActive(rewarded_);
    if (countdown)
        countdown->text =
            rewarded_ ? fmt::format("Reward in {}", static_cast<int>(HouseNetwork::kVideoLength))
                      : "";
    if (closeLabel) closeLabel->text = "Close";
}

void HouseAdView::Update() {
    if (!ad_) return;
    elapsed_ += engine::Time::unscaledDeltaTime;
    if (!rewarded_) {
        if (elapsed_ >= HouseNetwork::kCloseAfter && closeButton && !closeButton->activeSelf())
            closeButton->SetActive(true);
        // Rounding up keeps the number at 1 or more while waiting: at 1.2 seconds, 3.8 are left
        // and "4" is shown.
        if (countdown)
            countdown->text =
                elapsed_ < HouseNetwork::kCloseAfter
                    ? fmt::format("{}",
                                  static_cast<int>(std::ceil(HouseNetwork::kCloseAfter - elapsed_)))
                    : "";
        return;
    }
    // The video: a picture every three seconds, each drifting slowly larger.
    if (picture && !pictures_.empty()) {
        // The modulo starts the pictures over when there are fewer than the time needs: with two
        // pictures, 7 seconds gives shot 2, which wraps to picture 0.
        const auto shot =
            std::min(pictures_.size() - 1, static_cast<size_t>(elapsed_ / 3.f) % pictures_.size());
        picture->sprite = pictures_[shot];
        // The scale restarts at 1 with each picture and grows towards 1.12 over its three seconds;
        // at 4.5 seconds it is 1.06.
        const float drift = 1.f + 0.04f * std::fmod(elapsed_, 3.f);
        picture->transform().SetLocalScale({drift, drift, 1.f});
    }
    // earned_ latches, so the swap from skip to close button happens once.
    if (!earned_ && elapsed_ >= HouseNetwork::kVideoLength) {
        earned_ = true;
        if (skipButton) skipButton->SetActive(false);
        if (closeButton) closeButton->SetActive(true);
        if (closeLabel) closeLabel->text = "Collect";
    }
    if (countdown)
        countdown->text =
            earned_
                ? "Reward earned"
                : fmt::format("Reward in {}",
                              static_cast<int>(std::ceil(HouseNetwork::kVideoLength - elapsed_)));
}

void HouseAdView::End(bool rewardedEnd) {
    if (!ad_) return;
    Ad* ad = ad_;
    // Cleared before the network is told, so a second button press finds no advert and cannot
    // report the end twice.
    ad_ = nullptr;
    network_->ViewClosed(*ad, rewardedEnd);
    engine::Destroy(&gameObject());
}

void HouseAdView::Close() {
    // The close button is only there once closing is allowed.
    if (!rewarded_ && elapsed_ < HouseNetwork::kCloseAfter) return;
    // A rewarded video closed before its full length still ends here, but without the reward.
    End(rewarded_ && earned_);
}

void HouseAdView::Skip() {
    End(false);
}

void HouseAdView::Click() {
    if (ad_) network_->ViewClicked(*ad_);
}

void HouseAdView::AdGone(Ad& ad) {
    // Loops over a copy, because OnDisable erases views from live_ and would upset the iteration.
    for (HouseAdView* view : std::vector<HouseAdView*>(live_))
        if (view->ad_ == &ad) {
            // With ad_ cleared, a late button press or Update on this view does nothing.
            view->ad_ = nullptr;
            engine::Destroy(&view->gameObject());
        }
}

}  // namespace kits::ads
