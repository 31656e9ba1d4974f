#include "level/Timer.hpp"

#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(Timer, engine::Behaviour)

void Timer::Reflect(engine::TypeBuilder<Timer>& t) {
    t.field("time", &Timer::time);
}
