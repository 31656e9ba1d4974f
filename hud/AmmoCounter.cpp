/*
 * Rewrites the ammunition label on each update from the current gun instance, leaving out the
 * spare count when its ammunition is infinite.
 */
#include "hud/AmmoCounter.hpp"

#include <fmt/format.h>

#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "shooting/Gun.hpp"

LONGSHOT_COMPONENT(AmmoCounter, engine::Behaviour)

void AmmoCounter::Reflect(engine::TypeBuilder<AmmoCounter>& t) {
    t.field("label", &AmmoCounter::label);
}

std::string AmmoCounter::Describe(const Gun& gun) {
    if (gun.InfinityAmmo) return fmt::format("AMMO {} | {}", gun.AmmoIn, gun.Clip);
    return fmt::format("AMMO {} | {} | {}", gun.AmmoIn, gun.Clip, gun.AmmoPack);
}

void AmmoCounter::Update() {
    engine::ui::Text* text = label.get();
    if (!text) return;
    const Gun* gun = Gun::instance.get();
    // With no gun the label is emptied, so an old count does not linger.
    text->text = gun ? Describe(*gun) : std::string();
}
