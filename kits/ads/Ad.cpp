/*
 * Guards an advert's state changes and hands the work to its network, which reports progress back
 * through SetState.
 */
#include "kits/ads/Ad.hpp"

#include "engine/core/GameObject.hpp"
#include "kits/ads/AdNetwork.hpp"

namespace kits::ads {

Ad::Ad(AdNetwork& network, AdKind kind, std::string placement)
    : network_(network), kind_(kind), placement_(std::move(placement)) {}

Ad::~Ad() {
    network_.Forget(*this);
}

void Ad::Register(engine::GameObject& owner) {
    owner_ = &owner;
    // Tells an advert that never had an owner from one whose owner is destroyed, since owner_ is
    // empty in both cases.
    registered_ = true;
}

bool Ad::ownerGone() const {
    return registered_ && !owner_;
}

void Ad::Load() {
    if (state_ == State::Disposed || state_ == State::Loading || state_ == State::Showing) return;
    state_ = State::Loading;
    network_.StartLoad(*this);
}

bool Ad::Show() {
    if (state_ != State::Loaded) return false;
    state_ = State::Showing;
    network_.StartShow(*this);
    return true;
}

void Ad::Dispose() {
    if (state_ == State::Disposed) return;
    state_ = State::Disposed;
    network_.Forget(*this);
}

}  // namespace kits::ads
