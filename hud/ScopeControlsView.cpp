/*
 * Reads the current rifle late in each frame and brings the two scope buttons and the zoom text in
 * line with it. Values are compared first, so only a change is written.
 */
#include "hud/ScopeControlsView.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "shooting/Gun.hpp"
#include "shooting/GunHanddle.hpp"

LONGSHOT_COMPONENT(ScopeControlsView, engine::Behaviour)

void ScopeControlsView::Reflect(engine::TypeBuilder<ScopeControlsView>& t) {
    t.field("raise", &ScopeControlsView::raise)
        .field("lower", &ScopeControlsView::lower)
        .field("zoomText", &ScopeControlsView::zoomText);
}

std::string ScopeControlsView::ZoomText(const Gun& gun) {
    const auto steps = static_cast<int>(gun.ZoomFOVLists.size());
    if (!gun.Zooming || steps == 0) return "1x";
    // The step is kept inside the list, so an index of 7 with six steps reads as the last, "6/6".
    const int step = std::clamp(gun.IndexZoom, 0, steps - 1);
    const float fov = gun.ZoomFOVLists[static_cast<size_t>(step)];
    // With an open view of 60 and a step of 25 this gives 2.4; a zero or negative angle gives 1
    // and avoids the division.
    const float times = fov > 0.f && gun.fovTemp > 0.f ? gun.fovTemp / fov : 1.f;
    const std::string power =
        times < 10.f ? fmt::format("{:.1f}x", times) : fmt::format("{:.0f}x", times);
    return fmt::format("{}\n<size=15>{}/{}</size>", power, step + 1, steps);
}

void ScopeControlsView::LateUpdate() {
    const Gun* gun = nullptr;
    if (GunHanddle::instance) gun = GunHanddle::instance->CurrentGun.get();
    // The rifle in hand comes first; the shared instance serves only when there is none.
    if (!gun) gun = Gun::instance.get();
    const bool scoped = gun && gun->Zooming;
    if (raise && raise->activeSelf() == scoped) raise->SetActive(!scoped);
    if (lower && lower->activeSelf() != scoped) lower->SetActive(scoped);
    if (zoomText) {
        std::string s = gun ? ZoomText(*gun) : std::string("1x");
        if (zoomText->text != s) zoomText->text = std::move(s);
    }
}
