/*
 * Places the bullet camera in LateUpdate and listens for a skip in Update. Following decides
 * whether there is a flight to show, and SetOn turns that answer into the shared On flag and hides
 * or restores the HUD objects. The component is ordered after the rifle's step, so it sees the
 * camera state the rifle has just set and has the last word on the position.
 */
#include "shooting/BulletView.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "shooting/Gun.hpp"
#include "shooting/ShotRays.hpp"
#include "shooting/follow.hpp"
#include "state/TimeScaleRule.hpp"

using engine::Vector3;

LONGSHOT_COMPONENT(BulletView, engine::Behaviour)

void BulletView::Reflect(engine::TypeBuilder<BulletView>& t) {
    t.field("Back", &BulletView::Back)
        .field("Side", &BulletView::Side)
        .field("Up", &BulletView::Up)
        .field("ImpactDistance", &BulletView::ImpactDistance)
        .field("Clearance", &BulletView::Clearance)
        .field("SkipShort", &BulletView::SkipShort)
        .field("HideWhileOn", &BulletView::HideWhileOn)
        // After the rifle's after-frame step, which turns this camera on and off.
        .order(timescale::kRifleOrder + 10);
}

bool BulletView::Following() const {
    const auto* cam = GetComponent<engine::Camera>();
    const Gun* gun = Gun::instance.get();
    return cam && cam->enabled() && gun && gun->bullet && follow::followChk;
}

void BulletView::Update() {
    // On comes from the last LateUpdate, so the press that fired the shot cannot also skip it
    // before the flight has been shown. Following is asked again because the rifle or bullet may
    // have gone since, and the skip below uses Gun::instance unchecked.
    if (!On || !Following()) return;
    bool skip =
        engine::Input::GetButtonDown("Fire1") || engine::Input::GetKeyDown(engine::KeyCode::Space);
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        skip = skip || engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
    if (skip) Gun::instance->SkipToImpact(SkipShort);
}

void BulletView::SetOn(bool on) {
    if (on) {
        // Every frame: the rifle's staged start shows its hidden parts again mid-flight.
        for (const auto& go : HideWhileOn)
            if (go && go->activeSelf()) {
                // Remembers only what was visible when hidden, and once each although this runs
                // every frame. An object that was already off is therefore not switched on when
                // the flight ends.
                if (std::find(hidden_.begin(), hidden_.end(), go) == hidden_.end())
                    hidden_.push_back(go);
                go->SetActive(false);
            }
    } else if (On) {
        // Runs only on the change from on to off. Clearing holding_ lets the next flight's camera
        // ride again.
        for (const auto& go : hidden_)
            if (go) go->SetActive(true);
        hidden_.clear();
        holding_ = false;
    }
    On = on;
}

void BulletView::OnDisable() {
    // On is static, so without this a component disabled mid-flight would leave it true and the
    // HUD hidden.
    SetOn(false);
}

Vector3 BulletView::Place(Vector3 bullet, Vector3 dir) const {
    // For a bullet flying along +Z this gives right = +X and up = +Y. Flying straight up or down
    // the cross product is almost zero and cannot be normalised, so world X stands in.
    Vector3 right = glm::cross(Vector3(0, 1, 0), dir);
    right = glm::length(right) > 1e-4f ? engine::Vec3::Normalized(right) : Vector3(1, 0, 0);
    const Vector3 up = glm::cross(dir, right);
    const Vector3 wanted = bullet - dir * Back + right * Side + up * Up;
    const Vector3 way = wanted - bullet;
    const float length = glm::length(way);
    engine::RaycastHit block;
    // With the defaults the camera's place is about 0.73 units from the bullet and the cast
    // reaches 0.83. A wall at 0.5 puts the camera at 0.4; one nearer than Clearance puts it at the
    // bullet itself, never beyond it.
    if (length > 1e-4f && engine::Physics::Raycast(bullet, way / length, block, length + Clearance,
                                                   shot::kIgnoreWalkThru))
        return bullet + way / length * std::max(0.f, block.distance - Clearance);
    return wanted;
}

void BulletView::LateUpdate() {
    const bool following = Following();
    // Called with false as well, so the HUD comes back in the first frame without a flight.
    SetOn(following);
    if (!following) return;
    Gun& gun = *Gun::instance;
    // The rifle shows these again when the view comes back.
    if (gun.simpleAim) gun.simpleAim->gameObject().SetActive(false);
    for (const auto& reticle : gun.crossHairOwnUse)
        if (reticle) reticle->gameObject().SetActive(false);

    const engine::Transform& b = gun.bullet->transform();
    const Vector3 pos = b.position();
    const Vector3 dir = engine::Vec3::Normalized(b.forward());
    engine::RaycastHit ahead;
    const bool target = shot::ZoneAhead(pos, dir, 2000.f, shot::kAllButIgnoreRaycast, ahead) &&
                        shot::IsTarget(ahead);
    // With no target ahead the camera looks 50 units along the flight.
    const Vector3 aimAt = target ? ahead.point : pos + dir * 50.f;
    engine::Transform& self = transform();
    // The place is worked out one last time in the frame the target comes within ImpactDistance,
    // then frozen. Without a target the camera never holds. A default skip leaves the bullet 6
    // units short, outside the 5-unit limit, so the camera can still move up to it before it
    // stops.
    if (!holding_) {
        holdAt_ = Place(pos, dir);
        holding_ = target && glm::dot(aimAt - pos, dir) < ImpactDistance;
    }
    // Set every frame: the rifle's staged start makes this camera a child of the bullet.
    self.SetPosition(holdAt_);
    // Must follow SetPosition, because the direction depends on where the camera stands. The aim
    // point is still updated while the camera holds.
    self.LookAt(aimAt);
}
