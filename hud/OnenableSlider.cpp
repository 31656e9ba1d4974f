/*
 * Each enable starts a routine that switches its own object off after a wait in scaled time, so a
 * slowed time scale keeps the hint up longer.
 */
#include "hud/OnenableSlider.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(OnenableSlider, engine::Behaviour)

void OnenableSlider::Reflect(engine::TypeBuilder<OnenableSlider>& t) {
    t.routine("ShowForAWhile", &OnenableSlider::ShowForAWhile);
}

void OnenableSlider::OnEnable() {
    StartCoroutine(ShowForAWhile());
}

engine::Routine OnenableSlider::ShowForAWhile() {
    gameObject().SetActive(true);
    co_await engine::WaitForSeconds{5.f};
    gameObject().SetActive(false);
}
