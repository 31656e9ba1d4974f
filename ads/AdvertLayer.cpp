/*
 * Starts adverts and analytics from the frame loop and then keeps them running. OnFrameStart polls
 * the saved consent and calls Start once; Start reads the configuration, picks a network, creates
 * the object that carries loader and mediation, and starts the analytics back end. From then on
 * OnAfterUpdate pumps the network and the back end. A bad configuration or catalogue costs the
 * adverts but not the analytics.
 */
#include "ads/AdvertLayer.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/Adscaller.hpp"
#include "ads/FBEventHandler.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "kits/ads/HouseNetwork.hpp"
#include "kits/ads/ScriptedNetwork.hpp"
#include "kits/analytics/AnalyticsBackend.hpp"
#include "state/PrefKeys.hpp"

namespace {
AdvertLayer* g_layer = nullptr;

// A file that cannot be opened gives the same empty string as an empty file; both parsers fed from
// here reject that.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

std::string AnalyticsEndpoint() {
    const auto doc =
        nlohmann::json::parse(ReadText(engine::Content::Root() / "settings.json"), nullptr, false);
    // The parse call has exceptions turned off, so broken or empty JSON comes back as a discarded
    // value and counts as no endpoint.
    if (doc.is_discarded() || !doc.is_object()) return {};
    const auto it = doc.find("analyticsEndpoint");
    if (it == doc.end() || !it->is_string()) return {};
    const std::string url = it->get<std::string>();
    // Only the web: anything else is refused, as the pages the menus open are.
    if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        engine::Log(
            "analytics: the endpoint in settings.json is not an http(s) address; nothing is sent");
        return {};
    }
    return url;
}

void InstallAdvertLayer(engine::Engine& engine) {
    engine.AddSystem(std::make_unique<AdvertLayer>());
}

AdvertLayer* AdvertLayer::Current() {
    return g_layer;
}

AdvertLayer::~AdvertLayer() {
    // The pointer is cleared only if it still names this layer, so destroying an old layer does
    // not unhook a newer one that has already run a frame.
    if (g_layer == this) g_layer = nullptr;
    kits::analytics::AnalyticsBackend::Stop();
}

void AdvertLayer::OnFrameStart() {
    g_layer = this;
    // Consent given in the middle of a run takes effect at the next frame start. Once started_ is
    // set, the preference is no longer read.
    if (started_ || engine::PlayerPrefs::GetInt(keys::GDPRConsentAd) != 1) return;
    Start();
}

void AdvertLayer::Start() {
    // Set first, so a start that gives up part way is not repeated each frame.
    started_ = true;
    AdvertConfig config;
    std::string error;
    if (!config.Read(ReadText(engine::Content::Root() / "ads" / "mediation.xml"), error))
        engine::Log("adverts: {}; no adverts this run", error);

    // The network.
    if (useScriptedNetwork || config.network == "scripted") {
        // A scripted network that is already installed is kept, along with any state it holds,
        // instead of being replaced by a fresh one.
        if (!dynamic_cast<kits::ads::ScriptedNetwork*>(kits::ads::AdNetwork::Current()))
            kits::ads::AdNetwork::Install(std::make_unique<kits::ads::ScriptedNetwork>());
    } else if (error.empty()) {
        auto house = std::make_unique<kits::ads::HouseNetwork>();
        std::string catalog;
        if (house->ReadCatalog(catalog))
            kits::ads::AdNetwork::Install(std::move(house));
        else
            engine::Log("adverts: {}; no adverts this run", catalog);
    }

    // The mediation layer and the loader, on one object that outlives every scene.
    engine::GameObject* layer = engine::Engine::Get().CreateGameObject("AdvertLayer");
    engine::DontDestroyOnLoad(layer);
    // The loader goes on before the mediation layer, whose Start finds it through the instance set
    // in the loader's Awake.
    layer->AddComponent<FBEventHandler>();
    auto* mediation = layer->AddComponent<Adscaller>();
    mediation->config = config;

    // Analytics: its store opens (or is rebuilt) on the back end's worker, beside the saved
    // progress; a game whose progress lives only in memory keeps no events either.
    if (engine::PlayerPrefs::Path().empty()) {
        engine::Log("analytics: no data folder; events are not kept");
        return;
    }
    kits::analytics::BackendConfig backend;
    backend.folder = engine::PlayerPrefs::Path().parent_path();
    backend.endpoint = AnalyticsEndpoint();
    auto& analytics = kits::analytics::AnalyticsBackend::Start(backend);
    analytics.CheckAndFixDependenciesAsync([](kits::analytics::DependencyStatus status) {
        // The back end is looked up again when the answer arrives, and checked for null, because
        // it may have been stopped in the meantime.
        auto* b = kits::analytics::AnalyticsBackend::Get();
        if (status == kits::analytics::DependencyStatus::Available && b) {
            engine::Log("Enabling data collection.");
            b->SetAnalyticsCollectionEnabled(true);
            AdvertConfig::analytics = true;
        } else {
            engine::Log("Could not resolve all analytics dependencies: {}",
                        kits::analytics::ToString(status));
        }
    });
}

void AdvertLayer::OnAfterUpdate() {
    if (!started_) return;
    if (auto* network = kits::ads::AdNetwork::Current())
        network->Pump(engine::Time::unscaledDeltaTime);
    if (auto* analytics = kits::analytics::AnalyticsBackend::Get()) analytics->Pump();
}
