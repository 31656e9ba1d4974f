/*
 * Serves adverts from a local catalogue and reports each step through the base class's
 * notification queue. StartLoad starts a picture check on another thread and adds a Loading entry;
 * Pump counts that entry down and queues the answer, which records the chosen creative in ready_
 * when delivered. StartShow looks the creative up and opens a HouseAdView, which reports back
 * through ViewClicked and ViewClosed. A catalogue must be set before a load can succeed. Forget
 * clears the pointers held to an advert, so none of them outlives it.
 */
#include "kits/ads/HouseNetwork.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "kits/ads/HouseAdView.hpp"

namespace kits::ads {

namespace {
// Runs on the worker: the picture must be a PNG file under the content root.
std::string CheckPicture(std::filesystem::path file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "creative missing: " + file.filename().string();
    char magic[8] = {};
    in.read(magic, 8);
    static const char png[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    // A file shorter than 8 bytes fails on the count. Only the signature is compared; the image
    // data after it is not decoded.
    if (in.gcount() != 8 || !std::equal(magic, magic + 8, png))
        return "creative unreadable: " + file.filename().string();
    return {};
}
}  // namespace

bool HouseNetwork::ReadCatalog(std::string& error) {
    const auto path = engine::Content::Root() / "ads" / "house.json";
    std::ifstream in(path);
    if (!in) {
        error = "ads/house.json: cannot be read";
        return false;
    }
    // With exceptions turned off by the last argument, a syntax error comes back as a discarded
    // value, which the next test catches.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "ads/house.json: not a JSON object";
        return false;
    }
    // Everything is gathered in locals and handed over only at the end, so a failed read leaves
    // the previous catalogue in place.
    std::map<std::string, HousePlacement> placements;
    std::vector<HouseCreative> creatives;
    const auto& p = doc.value("placements", nlohmann::json::object());
    if (!p.is_object()) {
        error = "ads/house.json: /placements: expected an object";
        return false;
    }
    for (auto it = p.begin(); it != p.end(); ++it) {
        const auto& v = it.value();
        HousePlacement hp;
        // A missing key counts as 1.0. An entry that is not an object yields null here, which the
        // number test below rejects with the same message.
        const auto fill = v.is_object() ? v.value("fill", nlohmann::json(1.0)) : nlohmann::json();
        const auto delay =
            v.is_object() ? v.value("loadDelay", nlohmann::json(1.0)) : nlohmann::json();
        if (!fill.is_number() || !delay.is_number() || fill.get<double>() < 0 ||
            fill.get<double>() > 1 || delay.get<double>() < 0 || delay.get<double>() > 60) {
            error = "ads/house.json: /placements/" + it.key() +
                    ": fill must be 0..1 and loadDelay 0..60";
            return false;
        }
        hp.fill = fill.get<float>();
        hp.loadDelay = delay.get<float>();
        placements[it.key()] = hp;
    }
    const auto& c = doc.value("creatives", nlohmann::json::array());
    if (!c.is_array() || c.empty()) {
        error = "ads/house.json: /creatives: expected a list of creatives";
        return false;
    }
    for (size_t i = 0; i < c.size(); ++i) {
        const auto& v = c[i];
        const auto pictures =
            v.is_object() ? v.value("pictures", nlohmann::json()) : nlohmann::json();
        if (!v.is_object() || !v.value("headline", nlohmann::json()).is_string() ||
            !pictures.is_array() || pictures.empty()) {
            error = "ads/house.json: /creatives/" + std::to_string(i) +
                    ": needs a headline and pictures";
            return false;
        }
        HouseCreative hc;
        hc.headline = v["headline"].get<std::string>();
        // The text is optional: if it is missing or not a string it stays empty, whereas a bad
        // headline fails the whole read.
        if (v.contains("text") && v["text"].is_string()) hc.text = v["text"].get<std::string>();
        for (const auto& pic : pictures) {
            if (!pic.is_string()) {
                error = "ads/house.json: /creatives/" + std::to_string(i) +
                        "/pictures: expected file names";
                return false;
            }
            hc.pictures.push_back(pic.get<std::string>());
        }
        creatives.push_back(std::move(hc));
    }
    SetCatalog(std::move(placements), std::move(creatives));
    return true;
}

// Nothing is checked here. Each creative needs at least one picture, because StartLoad takes the
// front of its list; ReadCatalog guarantees that for its own.
void HouseNetwork::SetCatalog(std::map<std::string, HousePlacement> placements,
                              std::vector<HouseCreative> creatives) {
    placements_ = std::move(placements);
    creatives_ = std::move(creatives);
}

void HouseNetwork::StartLoad(Ad& ad) {
    auto it = placements_.find(ad.placement());
    // These defaults stand when the placement is not in the catalogue or there are no creatives:
    // no wait and no valid future, which the next Pump reports as an unknown placement.
    Loading l{&ad, 0.f, false, 0, {}};
    if (it != placements_.end() && !creatives_.empty()) {
        l.waitLeft = it->second.loadDelay;
        // The second test makes a fill of 1 certain, whatever the random draw returns.
        l.filled = engine::Random::value() < it->second.fill || it->second.fill >= 1.f;
        // Creatives are taken in turn across all placements: with three of them, loads get 0, 1,
        // 2, 0. The counter also moves on for loads that end without a fill.
        l.creative = nextCreative_++ % creatives_.size();
        const auto file = engine::Content::Root() / creatives_[l.creative].pictures.front();
        l.check = std::async(std::launch::async, CheckPicture, file);
    }
    loading_.push_back(std::move(l));
}

void HouseNetwork::Pump(float dt) {
    for (size_t i = 0; i < loading_.size();) {
        Loading& l = loading_[i];
        l.waitLeft -= dt;
        // The answer comes when the delay is over; the picture check started with the load is
        // long done by then (waiting for it keeps the answer's frame the same on every machine).
        if (!l.ad || l.waitLeft <= 0.f) {
            if (l.ad) {
                std::string problem =
                    l.check.valid() ? l.check.get() : "unknown placement " + l.ad->placement();
                // A picture problem takes precedence over "no fill", so a broken creative is
                // reported even when the draw failed.
                if (problem.empty() && !l.filled) problem = "no fill";
                const size_t creative = l.creative;
                Notify(*l.ad, [this, problem, creative](Ad& a) {
                    if (!problem.empty()) {
                        a.SetState(Ad::State::Failed);
                        if (a.on.failed) a.on.failed(problem);
                        return;
                    }
                    // Recorded on delivery, not when queued: the base class skips the call for an
                    // advert forgotten in between, so no stale key gets into the map.
                    ready_[&a] = creative;
                    a.SetState(Ad::State::Loaded);
                    if (a.on.loaded) a.on.loaded();
                });
            } else if (l.check.valid()) {
                l.check.wait();  // a disposed advert's check still finishes before it goes
            }
            // The next entry slides into index i, so i must not advance after an erase.
            loading_.erase(loading_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    // Runs after the loop, so answers queued above go out in this same call, and a handler that
    // starts another load cannot grow loading_ while it is being walked.
    AdNetwork::Pump(dt);
}

void HouseNetwork::StartShow(Ad& ad) {
    auto it = ready_.find(&ad);
    const HouseCreative& creative = creatives_[it == ready_.end() ? 0 : it->second];
    engine::GameObject* templ = engine::Content::Prefab("HouseAdView");
    engine::GameObject* view = templ ? engine::Instantiate(*templ) : nullptr;
    auto* component = view ? view->GetComponent<HouseAdView>() : nullptr;
    if (!component) {
        engine::Log("adverts: the HouseAdView prefab is missing; the advert closes at once");
        // ViewClosed only queues the notification, so even here the closed handler runs from a
        // later Pump and not inside Show.
        ViewClosed(ad, false);
        return;
    }
    engine::DontDestroyOnLoad(view);
    component->Begin(*this, ad, creative);
    Notify(ad, [](Ad& a) {
        if (a.on.impression) a.on.impression();
    });
}

void HouseNetwork::ViewClosed(Ad& ad, bool rewarded) {
    ready_.erase(&ad);
    Notify(ad, [rewarded](Ad& a) {
        // The flag counts for rewarded videos alone. Both reward handlers run before the state
        // becomes Closed and before the closed handler, so a listener knows about the reward by
        // the time it hears of the end.
        if (rewarded && a.kind() == AdKind::RewardedVideo) {
            if (a.on.rewardValidated) a.on.rewardValidated();
            if (a.on.completed) a.on.completed();
        }
        a.SetState(Ad::State::Closed);
        if (a.on.closed) a.on.closed();
    });
}

void HouseNetwork::ViewClicked(Ad& ad) {
    Notify(ad, [](Ad& a) {
        if (a.on.clicked) a.on.clicked();
    });
}

void HouseNetwork::Forget(Ad& ad) {
    // Entries are blanked, not erased; Pump removes them after waiting for their picture check.
    // The check itself holds only a file path, so it does not need the advert.
    for (Loading& l : loading_)
        if (l.ad == &ad) l.ad = nullptr;
    ready_.erase(&ad);
    HouseAdView::AdGone(ad);
    AdNetwork::Forget(ad);
}

}  // namespace kits::ads
