/*
 * Advances an image's fill by game time and, once it reads back as full, switches off its own
 * object and the listed ones.
 */
#include "hud/fillimage.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"

LONGSHOT_COMPONENT(fillimage, engine::Behaviour)

void fillimage::Reflect(engine::TypeBuilder<fillimage>& t) {
    t.field("image", &fillimage::image).field("ItemsToDisable", &fillimage::ItemsToDisable);
}

void fillimage::Update() {
    engine::ui::Image* img = image.get();
    if (!img) return;
    img->SetFillAmount(img->fillAmount() + engine::Time::deltaTime / 12.f);
    if (img->fillAmount() < 1.f) return;
    gameObject().SetActive(false);
    // Emptied now so that the next activation starts from zero; this method still runs on after
    // its object is switched off.
    img->SetFillAmount(0.f);
    for (const auto& item : ItemsToDisable) {
        if (item) item->SetActive(false);
        engine::Log("item false");
    }
}
