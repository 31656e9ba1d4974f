/*
 * Publishes itself through a static reference in Start and passes slow-motion requests on to the
 * time controller. Callers depend on Start having run; without a controller a request is dropped.
 */
#include "shooting/bulletDetector.hpp"

#include "engine/core/Reflect.hpp"
#include "shooting/follow.hpp"

LONGSHOT_COMPONENT(bulletDetector, engine::Behaviour)

void bulletDetector::Reflect(engine::TypeBuilder<bulletDetector>& t) {
    t.field("ActionPresets", &bulletDetector::ActionPresets)
        .field("time", &bulletDetector::time)
        .field("folowChkSecond", &bulletDetector::folowChkSecond)
        .method("TimeReset", &bulletDetector::TimeReset)
        .method("chkFunction", &bulletDetector::chkFunction);
}

void bulletDetector::Start() {
    instance = this;
    if (kits::CameraPreset* preset = ActionPresets.get()) preset->Initialize(&gameObject());
}

void bulletDetector::slowMotionNow(float timeValue, float duration) {
    if (TimeManager* t = time.get()) t->DoSlowotion(timeValue, duration);
}

void bulletDetector::TimeReset() {
    // Scale 1 also puts the physics step back to 0.02 s, unless the scale is held.
    slowMotionNow(1.f, 0.1f);
}

void bulletDetector::chkFunction() {
    // Overwrites the flag shared by the bullet's look-aheads, so false stops them.
    follow::followChk = folowChkSecond;
}
