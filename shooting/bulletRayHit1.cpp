/*
 * Casts a 40-unit ray each physics step while the shared follow flag is up. A target renews the
 * slow motion, and any other hit lowers the flag, which also stops the bullet's other look-aheads.
 */
#include "shooting/bulletRayHit1.hpp"

#include "engine/core/Reflect.hpp"
#include "shooting/ShotRays.hpp"
#include "shooting/follow.hpp"

LONGSHOT_COMPONENT(bulletRayHit1, engine::Behaviour)

void bulletRayHit1::Reflect(engine::TypeBuilder<bulletRayHit1>& t) {
    t.method("RunningDetected", &bulletRayHit1::RunningDetected);
}

void bulletRayHit1::Start() {
    instance = this;
}

void bulletRayHit1::FixedUpdate() {
    if (follow::followChk) RunningDetected();
}

void bulletRayHit1::RunningDetected() {
    engine::RaycastHit hit;
    const engine::Transform& t = transform();
    if (!engine::Physics::Raycast(t.position(), t.forward(), hit, 40.f, shot::kAllButIgnoreRaycast))
        return;
    if (shot::IsTarget(hit)) {
        // Asked for again on each step that sees a target, which undoes the time controller's
        // climb in between.
        shot::Slowotion(0.01f, 400.f);
        runningDetect = true;
    } else {
        follow::followChk = false;
    }
}
