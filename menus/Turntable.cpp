/*
 * Turns the object about its Y axis each frame by the rate times the unscaled frame time; at the
 * default 20 a full circle takes 18 seconds.
 */
#include "menus/Turntable.hpp"

#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

LONGSHOT_COMPONENT(Turntable, engine::Behaviour)

void Turntable::Reflect(engine::TypeBuilder<Turntable>& t) {
    t.field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::Update() {
    transform().Rotate(
        engine::Vector3(0.f, degreesPerSecond * engine::Time::unscaledDeltaTime, 0.f));
}
