/*
 * Copies its four flags into the static flags of Game_Controller_KT1 as it wakes, where other code
 * can read them.
 */
#include "level/PreviewEnvironment.hpp"

#include "engine/core/Reflect.hpp"
#include "level/Game_Controller_KT1.hpp"

LONGSHOT_COMPONENT(PreviewEnvironment, engine::Component)

void PreviewEnvironment::Reflect(engine::TypeBuilder<PreviewEnvironment>& t) {
    t.field("Forest", &PreviewEnvironment::Forest)
        .field("Snow", &PreviewEnvironment::Snow)
        .field("Desert", &PreviewEnvironment::Desert)
        .field("challenge", &PreviewEnvironment::challenge);
}

void PreviewEnvironment::Awake() {
    // False values are written too, so a choice left in the statics by an earlier scene does not
    // survive.
    Game_Controller_KT1::Forest = Forest;
    Game_Controller_KT1::Snow = Snow;
    Game_Controller_KT1::Desert = Desert;
    Game_Controller_KT1::challenge = challenge;
}
