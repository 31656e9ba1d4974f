/*
 * Three components that each call the Adscaller singleton whenever they are enabled, so showing
 * the object they sit on is the trigger. Without a singleton they do nothing.
 */
#include "menus/AdvertTriggers.hpp"

#include "ads/Adscaller.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(onenableLSelection, engine::Behaviour)
LONGSHOT_COMPONENT(onenableexit, engine::Behaviour)
LONGSHOT_COMPONENT(onenablefailsuccess, engine::Behaviour)

void onenableLSelection::Reflect(engine::TypeBuilder<onenableLSelection>& t) {
    t.field("isInterstitial", &onenableLSelection::isInterstitial);
}
void onenableexit::Reflect(engine::TypeBuilder<onenableexit>& t) {
    t.field("isInterstitial", &onenableexit::isInterstitial);
}
void onenablefailsuccess::Reflect(engine::TypeBuilder<onenablefailsuccess>& t) {
    t.field("isInterstitial", &onenablefailsuccess::isInterstitial);
}

void onenableLSelection::OnEnable() {
    // The pointer is tested before the flag, and both must hold. With isInterstitial off, enabling
    // this object makes no call.
    if (Adscaller* layer = Adscaller::instance.get(); layer && isInterstitial)
        layer->on_levelselection();
}

void onenableexit::OnEnable() {
    if (Adscaller* layer = Adscaller::instance.get(); layer && isInterstitial) layer->on_exit_AD();
}

void onenablefailsuccess::OnEnable() {
    Adscaller* layer = Adscaller::instance.get();
    if (!layer) return;
    // Here the flag chooses between two calls instead of switching one off: true takes the fail or
    // success call, false the pause call.
    if (isInterstitial)
        layer->on_fail_sucess_commercial_AD();
    else
        layer->on_pause_AD();
}
