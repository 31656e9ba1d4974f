#include "shooting/RangePause.hpp"

#include "engine/core/Reflect.hpp"
#include "state/TimeScaleRule.hpp"

LONGSHOT_COMPONENT(RangePause, engine::Behaviour)

void RangePause::Reflect(engine::TypeBuilder<RangePause>& t) {
    t.method("Pause", &RangePause::Pause).method("Resume", &RangePause::Resume);
}

void RangePause::Pause() {
    timescale::Hold(timescale::Holder::Pause, 0.001f);
}

void RangePause::Resume() {
    timescale::Release(timescale::Holder::Pause, 1.f);
}
