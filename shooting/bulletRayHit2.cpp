/*
 * Casts a 10-unit ray each physics step until it meets a target or the shared follow flag drops.
 * An empty ray changes nothing, so the test repeats on the next step.
 */
#include "shooting/bulletRayHit2.hpp"

#include "engine/core/Reflect.hpp"
#include "shooting/ShotRays.hpp"
#include "shooting/follow.hpp"

LONGSHOT_COMPONENT(bulletRayHit2, engine::Behaviour)

void bulletRayHit2::Reflect(engine::TypeBuilder<bulletRayHit2>& t) {
    t.method("HittingDetect", &bulletRayHit2::HittingDetect);
}

void bulletRayHit2::FixedUpdate() {
    if (follow::followChk && !hitTarget) HittingDetect();
}

void bulletRayHit2::HittingDetect() {
    engine::RaycastHit hit;
    const engine::Transform& t = transform();
    if (!engine::Physics::Raycast(t.position(), t.forward(), hit, 10.f, shot::kAllButIgnoreRaycast))
        return;
    if (shot::IsTarget(hit)) {
        shot::Slowotion(0.05f, 400.f);
        // Latched so that later steps do not set the scale back to 0.05 while it climbs.
        hitTarget = true;
    } else {
        follow::followChk = false;
    }
}
