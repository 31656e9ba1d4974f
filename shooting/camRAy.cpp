/*
 * Casts a ray from its own transform each frame to judge what the aim is on, then updates the
 * marker, the two texts and the shared follow flag. One ray decides target or not; a second query
 * picks the zone to name. The HUD references may be unset, and each part is then skipped by
 * itself.
 */
#include "shooting/camRAy.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "shooting/ShotRays.hpp"
#include "shooting/follow.hpp"

using engine::Physics;

LONGSHOT_COMPONENT(camRAy, kits::CameraPreset)

namespace {

// The zone words by tag; other tags leave the zone text as it was.
const char* ZoneWord(const std::string& tag) {
    if (tag == "Head") return "HEAD";
    if (tag == "Brain") return "BRAIN";
    if (tag == "Heart") return "HEART";
    if (tag == "Lungs") return "LUNGS";
    if (tag == "Body") return "BODY";
    return nullptr;
}

void Show(const engine::Ref<engine::ui::Text>& text, bool on) {
    // Switches the text's whole object, not just its string.
    if (engine::ui::Text* t = text.get()) t->gameObject().SetActive(on);
}

}  // namespace

void camRAy::Reflect(engine::TypeBuilder<camRAy>& t) {
    t.field("simpleAim", &camRAy::simpleAim)
        .field("showDistance", &camRAy::showDistance)
        .field("BodyDetectiontext", &camRAy::BodyDetectiontext)
        .order(kReadoutOrder);
}

void camRAy::Awake() {
    instance = this;
}

void camRAy::MarkerOn(bool target) {
    engine::ui::Image* aim = simpleAim.get();
    if (!aim) return;
    aim->color = target ? engine::Color::green() : engine::Color::red();
    // The marker's animation runs only over a target; an image without an animator just changes
    // colour.
    if (auto* anim = aim->GetComponent<engine::Animator>()) anim->SetEnabled(target);
}

void camRAy::Update() {
    const engine::Transform& t = transform();
    const engine::Vector3 from = t.position();
    const engine::Vector3 dir = t.forward();
    engine::RaycastHit hit;
    // This mask differs from the one used for the zone below, so the two queries can meet
    // different objects.
    if (!Physics::Raycast(from, dir, hit, 2000.f, ignoreWalkThru)) return;
    if (!shot::IsTarget(hit)) {
        MarkerOn(false);
        Show(showDistance, false);
        Show(BodyDetectiontext, false);
        return;
    }
    engine::RaycastHit zone;
    // A separate look for the zone, since the first hit may be the body in front of an organ. If
    // it finds no known zone, the text keeps both its word and its visibility.
    if (shot::ZoneAhead(from, dir, 2000.f, shot::kAllButIgnoreRaycast, zone))
        if (engine::GameObject* struck = shot::StruckObject(zone))
            if (const char* word = ZoneWord(struck->tag); word && BodyDetectiontext) {
                BodyDetectiontext->text = word;
                Show(BodyDetectiontext, true);
            }
    MarkerOn(true);
    // Raised while aiming, before any bullet exists, so the flag is already up when the shot is
    // fired.
    follow::followChk = true;
    if (engine::ui::Text* d = showDistance.get()) {
        const engine::Transform* struck = hit.transform.get();
        // Measured to the struck object's origin, not the surface point; the point serves only
        // when the hit has no transform.
        const engine::Vector3 origin = struck ? struck->position() : hit.point;
        // Rounded to whole units: 149.6 shows as "150M".
        d->text = fmt::format("{}M", std::lround(glm::length(from - origin)));
        Show(showDistance, true);
    }
}
