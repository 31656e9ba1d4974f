#include "hud/AmmoCounter.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "shooting/Gun.hpp"

LONGSHOT_COMPONENT(AmmoCounter, engine::Behaviour)

namespace {
constexpr engine::Color kLoaded{0.93f, 0.76f, 0.33f, 1.f};  // brass
constexpr engine::Color kSpent{1.f, 1.f, 1.f, 0.18f};

void Paint(engine::ui::Image* img, bool loaded) {
    if (img) img->color = loaded ? kLoaded : kSpent;
}
}  // namespace

void AmmoCounter::Reflect(engine::TypeBuilder<AmmoCounter>& t) {
    t.field("chamber", &AmmoCounter::chamber)
        .field("rounds", &AmmoCounter::rounds)
        .field("spare", &AmmoCounter::spare);
}

std::string AmmoCounter::SpareText(const Gun& gun) {
    return gun.InfinityAmmo ? std::string() : fmt::format("+{}", gun.AmmoPack);
}

void AmmoCounter::Update() {
    const Gun* gun = Gun::instance.get();
    if (!gun) return;
    Paint(chamber.get(), gun->AmmoIn > 0);
    for (size_t n = 0; n < rounds.size(); ++n) {
        engine::ui::Image* img = rounds[n].get();
        if (!img) continue;
        // A magazine shorter than the row shows only its own places.
        img->gameObject().SetActive(static_cast<int>(n) < gun->ClipSize);
        Paint(img, static_cast<int>(n) < gun->Clip);
    }
    if (engine::ui::Text* text = spare.get()) text->text = SpareText(*gun);
}
