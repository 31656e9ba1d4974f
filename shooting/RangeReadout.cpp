/*
 * Rebuilds one line of text from the current rifle after each frame's updates, so it shows the
 * state those updates left behind.
 */
#include "shooting/RangeReadout.hpp"

#include <fmt/format.h>

#include "engine/core/Application.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "shooting/GunHanddle.hpp"
#include "targets/ScoreManager.hpp"

LONGSHOT_COMPONENT(RangeReadout, engine::Behaviour)

void RangeReadout::Reflect(engine::TypeBuilder<RangeReadout>& t) {
    t.field("text", &RangeReadout::text)
        .field("guns", &RangeReadout::guns)
        .field("board", &RangeReadout::board);
}

void RangeReadout::LateUpdate() {
    // The text and the rifle handler are required; the board is optional and tested at the end.
    if (!text || !guns) return;
    // Written always (scripts read it), drawn only for a run with --stats.
    if (text->enabled() != engine::Application::showStats)
        text->SetEnabled(engine::Application::showStats);
    const Gun* gun = guns->CurrentGun.get();
    if (!gun) {
        text->text = "no rifle";
        return;
    }
    // A rifle with default values reads "rifle 0  chamber 1  magazine 30  spare unlimited  state 0
    // zoom 0".
    text->text =
        fmt::format("rifle {}  chamber {}  magazine {}  spare {}  state {}  zoom {}{}",
                    guns->GunIndex, gun->AmmoIn, gun->Clip,
                    gun->InfinityAmmo ? std::string("unlimited") : std::to_string(gun->AmmoPack),
                    gun->gunState, gun->IndexZoom, gun->Zooming ? " scope" : "");
    if (const ScoreManager* b = board.get()) text->text += fmt::format("  board {}", b->Score);
}
