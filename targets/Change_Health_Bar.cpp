/*
 * Copies health from the AnimalAI on the same object and shows it as a fill fraction. Start() only
 * takes the first reading; the bar itself changes when ChangeHealthBar() is called.
 */
#include "targets/Change_Health_Bar.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "kits/ai/AnimalAI.hpp"

LONGSHOT_COMPONENT(Change_Health_Bar, engine::Behaviour)

void Change_Health_Bar::Reflect(engine::TypeBuilder<Change_Health_Bar>& t) {
    t.field("Healthbar", &Change_Health_Bar::Healthbar)
        .field("currentHelth", &Change_Health_Bar::currentHelth)
        .field("TotalHealth", &Change_Health_Bar::TotalHealth)
        .method("ChangeHealthBar", &Change_Health_Bar::ChangeHealthBar);
}

bool Change_Health_Bar::ReadBrain() {
    auto* brain = GetComponent<kits::AnimalAI>();
    // With no brain the last copied numbers stay, and ChangeHealthBar() goes on to draw those.
    if (!brain) return false;
    currentHelth = brain->currentHealth;
    TotalHealth = brain->startingHealth;
    return true;
}

void Change_Health_Bar::Start() {
    ReadBrain();
}

void Change_Health_Bar::ChangeHealthBar() {
    engine::Transform* frame = Healthbar ? Healthbar->transform().parent() : nullptr;
    if (frame) frame->gameObject().SetActive(true);
    ReadBrain();
    if (!Healthbar || TotalHealth == 0.f) return;
    Healthbar->SetFillAmount(currentHelth / TotalHealth);  // the bar keeps it within 0..1
    // Tests the fill after it was limited: health -20 of 100 gives -0.2, is held at 0 and hides
    // the frame.
    if (Healthbar->fillAmount() == 0.f && frame) frame->gameObject().SetActive(false);
}
