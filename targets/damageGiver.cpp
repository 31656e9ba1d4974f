/*
 * Costs the player kDamage on entering the trigger and shows the blood image until HideImage runs.
 * Start takes the image from the HUD on the object tagged GameController. A missing HUD or
 * DamageCharacter is logged, and the rest of the work goes on.
 */
#include "targets/damageGiver.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/physics/Collider.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "targets/DamageCharacter.hpp"

LONGSHOT_COMPONENT(damageGiver, engine::Behaviour)

void damageGiver::Reflect(engine::TypeBuilder<damageGiver>& t) {
    t.field("DamageToGive", &damageGiver::DamageToGive)
        .field("DamageImage", &damageGiver::DamageImage)
        .field("HitFx", &damageGiver::HitFx)
        .field("DamageHealth", &damageGiver::DamageHealth)
        .method("HideImage", &damageGiver::HideImage);
}

void damageGiver::Start() {
    engine::GameObject* controller = engine::GameObject::FindWithTag("GameController");
    auto* hud = controller ? controller->GetComponent<GamePlay_UI_Handler_KT1>() : nullptr;
    if (hud)
        DamageImage = hud->BloodImage;
    else
        engine::Log("damageGiver: no gameplay HUD on the GameController object, no blood overlay");
}

void damageGiver::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& body = other.gameObject();
    // The tag is read from the object that owns the collider, so a collider on an untagged child
    // of the player does not count.
    if (!body.CompareTag("Player")) return;
    if (DamageImage) DamageImage->SetActive(true);
    // Scheduled even when there is no image; HideImage tests for that itself.
    Invoke("HideImage", 1.f);
    if (auto* health = body.GetComponent<DamageCharacter>())
        health->ApplyDamage(kDamage);
    else
        engine::Log("damageGiver: the player has no DamageCharacter");
}

void damageGiver::HideImage() {
    if (DamageImage) DamageImage->SetActive(false);
}

void damageGiver::OnDestroy() {
    engine::Log("Script was destroyed");
}
