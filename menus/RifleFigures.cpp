/*
 * Turns a rifle prefab's JSON into the shop's text. Awake asks Read for the numbers, and Read
 * finds the Gun component and checks the kind of each figure it takes. The texts are written only
 * if all pass, so a bad prefab leaves the panel as the scene made it. Magnification turns the
 * fields of view into zoom factors.
 */
#include "menus/RifleFigures.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/content/Content.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "menus/MenuClick.hpp"

LONGSHOT_COMPONENT(RifleFigures, engine::Behaviour)

namespace {
constexpr float kUnzoomedFov = 60.f;

bool Number(const nlohmann::json& gun, const char* key, float& out) {
    if (!gun.contains(key)) return true;  // the Gun's own default is not shown here
    if (!gun[key].is_number()) return false;
    out = gun[key].get<float>();
    return true;
}
}  // namespace

void RifleFigures::Reflect(engine::TypeBuilder<RifleFigures>& t) {
    t.field("rifle", &RifleFigures::rifle)
        .field("fireRate", &RifleFigures::fireRate)
        .field("kick", &RifleFigures::kick)
        .field("magazine", &RifleFigures::magazine)
        .field("zoom", &RifleFigures::zoom)
        .field("action", &RifleFigures::action);
}

float RifleFigures::Magnification(float fov) {
    constexpr float kHalf = 0.5f * 3.14159265f / 180.f;
    // Without a zoom list the field of view is still 0, and the division would be by zero; such a
    // rifle shows 0x.
    if (fov <= 0.f) return 0.f;
    // For 10 degrees: tan 30 / tan 5 = 0.577 / 0.0875, about 6.6.
    return std::tan(kUnzoomedFov * kHalf) / std::tan(fov * kHalf);
}

bool RifleFigures::Read(const std::string& prefab, RifleTuning& out) {
    nlohmann::json prefabJson;
    try {
        prefabJson = engine::Content::PrefabJson(prefab);
    } catch (const std::exception& e) {
        engine::LogWarning("RifleFigures: {}", e.what());
        return false;
    }
    // Points into prefabJson, which must outlive it; if several components are Guns, the last
    // wins.
    const nlohmann::json* gun = nullptr;
    if (prefabJson.contains("components") && prefabJson["components"].is_array())
        for (const auto& c : prefabJson["components"])
            if (c.is_object() && c.value("type", "") == "Gun") gun = &c;
    if (!gun) {
        engine::LogWarning("RifleFigures: prefab {} has no Gun", prefab);
        return false;
    }
    float magazine = 0.f;
    // The first figure of the wrong kind ends the chain, so out may be half filled when Read
    // returns false.
    bool ok = Number(*gun, "FireRate", out.fireRate) && Number(*gun, "KickPower", out.kick) &&
              Number(*gun, "ClipSize", magazine);
    out.magazine = static_cast<int>(magazine);
    if (gun->contains("SemiAuto")) {
        ok = ok && (*gun)["SemiAuto"].is_boolean();
        if (ok) out.semiAuto = (*gun)["SemiAuto"].get<bool>();
    }
    if (gun->contains("ZoomFOVLists")) {
        const auto& list = (*gun)["ZoomFOVLists"];
        ok = ok && list.is_array();
        for (size_t i = 0; ok && i < list.size(); ++i) {
            ok = list[i].is_number();
            if (!ok) break;
            const float fov = list[i].get<float>();
            // The list is not sorted or compared: the first entry counts as widest and the last as
            // narrowest, so 30, 20, 10 gives 30 and 10 in 3 steps.
            if (i == 0) out.widestFov = fov;
            out.narrowestFov = fov;
        }
        if (ok) out.zoomSteps = static_cast<int>(list.size());
    }
    if (!ok)
        engine::LogWarning("RifleFigures: prefab {} has a Gun figure of the wrong kind", prefab);
    return ok;
}

void RifleFigures::Awake() {
    RifleTuning t;
    if (!Read(rifle, t)) return;
    menus::SetText(fireRate, fmt::format("{:.2f} s", t.fireRate));
    menus::SetText(kick, fmt::format("{:g}", t.kick));
    menus::SetText(magazine, fmt::format("{} rounds", t.magazine));
    menus::SetText(zoom, fmt::format("{} steps, {:.1f}x - {:.0f}x", t.zoomSteps,
                                     Magnification(t.widestFov), Magnification(t.narrowestFov)));
    menus::SetText(action, t.semiAuto ? "Semi-automatic" : "Bolt action");
}
