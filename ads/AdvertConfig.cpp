/*
 * Parses the mediation XML into an AdvertConfig and answers lookups by call name. Read works on a
 * copy of the current values and assigns it back once the whole text has passed, so a rejected
 * text changes nothing but `error`. ShowFor then consults the resulting map.
 */
#include "ads/AdvertConfig.hpp"

#include <tinyxml2.h>

#include <cstring>

#include <fmt/format.h>

namespace {
bool ShowNamed(const char* name, AdvertConfig::Show& out) {
    // A missing show attribute arrives as null and is refused like an unknown word, leaving `out`
    // untouched. The comparison is case-sensitive.
    if (!name) return false;
    if (!std::strcmp(name, "none"))
        out = AdvertConfig::Show::Nothing;
    else if (!std::strcmp(name, "interstitial"))
        out = AdvertConfig::Show::Interstitial;
    else if (!std::strcmp(name, "rewarded"))
        out = AdvertConfig::Show::RewardedVideo;
    else
        return false;
    return true;
}
}  // namespace

bool AdvertConfig::Read(const std::string& xmlText, std::string& error) {
    tinyxml2::XMLDocument doc;
    // Empty text fails here too, which is how a file that could not be opened gets reported.
    if (doc.Parse(xmlText.c_str(), xmlText.size()) != tinyxml2::XML_SUCCESS) {
        error = fmt::format("mediation.xml: not XML ({}, line {})", doc.ErrorName(),
                            doc.ErrorLineNum());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("mediation");
    if (!root) {
        error = "mediation.xml: no <mediation> element";
        return false;
    }
    AdvertConfig read = *this;
    if (const char* n = root->Attribute("network")) read.network = n;
    // An attribute that is absent or does not convert falls back to the current value; the same
    // holds for the bool and the coins below.
    read.minSecondsBetweenInterstitials =
        root->FloatAttribute("minSecondsBetweenInterstitials", minSecondsBetweenInterstitials);
    read.noInterstitialInFirstLevel =
        root->BoolAttribute("noInterstitialInFirstLevel", noInterstitialInFirstLevel);
    if (read.minSecondsBetweenInterstitials < 0.f) {
        error = "mediation.xml: minSecondsBetweenInterstitials below 0";
        return false;
    }
    int slot = 0;
    for (auto* e = root->FirstChildElement("interstitial"); e;
         e = e->NextSiblingElement("interstitial")) {
        const char* id = e->Attribute("id");
        if (!id || !*id) {
            error =
                fmt::format("mediation.xml: line {}: interstitial without an id", e->GetLineNum());
            return false;
        }
        // The first three ids fill the slots in document order. Further elements still need an id
        // but are otherwise ignored, and a slot without an element keeps its old value.
        if (slot < 3) read.interstitialPlacements[slot++] = id;
    }
    if (const auto* e = root->FirstChildElement("rewarded")) {
        if (const char* id = e->Attribute("id")) read.rewardedPlacement = id;
        read.rewardCoins = e->IntAttribute("coins", rewardCoins);
        if (read.rewardCoins < 0) {
            error = fmt::format("mediation.xml: line {}: negative reward", e->GetLineNum());
            return false;
        }
    }
    for (auto* e = root->FirstChildElement("call"); e; e = e->NextSiblingElement("call")) {
        const char* name = e->Attribute("name");
        Show show{};
        if (!name || !ShowNamed(e->Attribute("show"), show)) {
            error = fmt::format(
                "mediation.xml: line {}: a call needs a name and "
                "show=\"none|interstitial|rewarded\"",
                e->GetLineNum());
            return false;
        }
        // When a name is repeated, the last entry wins.
        read.calls[name] = show;
    }
    *this = std::move(read);
    return true;
}

AdvertConfig::Show AdvertConfig::ShowFor(const std::string& call) const {
    // find adds no entry for an unknown name, and a call the XML does not list shows nothing.
    auto it = calls.find(call);
    return it == calls.end() ? Show::Nothing : it->second;
}
