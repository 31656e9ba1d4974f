/*
 * Adds deltaTime / 12 to the image's fill on each update, so 3 seconds add 0.25; an unset image is
 * skipped.
 */
#include "hud/fillerimg.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"

LONGSHOT_COMPONENT(fillerimg, engine::Behaviour)

void fillerimg::Reflect(engine::TypeBuilder<fillerimg>& t) {
    t.field("img", &fillerimg::img);
}

void fillerimg::Update() {
    if (engine::ui::Image* i = img.get())
        i->SetFillAmount(i->fillAmount() + engine::Time::deltaTime / 12.f);
}
