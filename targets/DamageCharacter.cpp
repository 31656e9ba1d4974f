/*
 * Turns incoming damage into a health bar change, a death and its consequences. Both damage
 * entries play their sound, show the bar's frame and pass the amount to Hurt(), which calls
 * Death() when health runs out. Death() then branches on the tag: a player fails the level and
 * stops time, an enemy is reported to the objectives.
 */
#include "targets/DamageCharacter.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "hud/GamePlay_UI_Handler_KT1.hpp"
#include "level/Game_ui.hpp"
#include "level/ObjectiveHandler.hpp"
#include "state/TimeScaleRule.hpp"

LONGSHOT_COMPONENT(DamageCharacter, engine::Behaviour)

void DamageCharacter::Reflect(engine::TypeBuilder<DamageCharacter>& t) {
    t.field("TotalHealth", &DamageCharacter::TotalHealth)
        .field("currentHealth", &DamageCharacter::currentHealth)
        .field("DeathObject", &DamageCharacter::DeathObject)
        .field("HealthBar", &DamageCharacter::HealthBar)
        .field("hitsound", &DamageCharacter::hitsound)
        .field("deadSound", &DamageCharacter::deadSound)
        .field("audioSource", &DamageCharacter::audioSource)
        .field("PlayerDied", &DamageCharacter::PlayerDied)
        .method("ApplyDamage", &DamageCharacter::ApplyDamage)
        .method("Damage", &DamageCharacter::Damage)
        .method("Death", &DamageCharacter::Death)
        .method("Fail", &DamageCharacter::Fail);
}

void DamageCharacter::Start() {
    PlayerDied = false;
    // Overwrites any currentHealth set in the scene; a character starts full.
    currentHealth = TotalHealth;
    if (HealthBar)
        HealthBar->SetFillAmount(currentHealth / TotalHealth);
    else
        engine::Log("DamageCharacter on {}: no HealthBar set, its health is not shown", name());
}

void DamageCharacter::ShowFrame(bool on) {
    if (!HealthBar) return;
    // The frame is the bar's parent, so hiding it hides the bar too; a bar without a parent is
    // left as it is.
    if (engine::Transform* frame = HealthBar->transform().parent())
        frame->gameObject().SetActive(on);
}

void DamageCharacter::Hurt(float d) {
    currentHealth -= d;
    if (HealthBar) HealthBar->SetFillAmount(currentHealth / TotalHealth);
    // With 100 in total, a hit of 30 leaves 70 and a fill of 0.7; reaching exactly 0 is already
    // death. For a player, PlayerDied keeps later hits from failing the level again.
    if (currentHealth <= 0.f && !PlayerDied) Death();
}

void DamageCharacter::ApplyDamage(float damageReceived) {
    if (CompareTag("Player") && audioSource && hitsound) audioSource->PlayOneShot(hitsound);
    ShowFrame(true);
    Hurt(damageReceived);
}

void DamageCharacter::Damage(float damageReceived) {
    if (hitsound && audioSource) audioSource->PlayOneShot(hitsound);
    ShowFrame(true);
    // The match is case-sensitive and on any part of the name: "Lion 2" gets the trigger, "lion"
    // does not.
    if (name().find("Lion") != std::string::npos)
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Hit");
    Hurt(damageReceived);
}

void DamageCharacter::Death() {
    // The hit that kills has just shown the frame, so it is hidden again here.
    ShowFrame(false);
    if (DeathObject) {
        engine::Engine::Get().Instantiate(*DeathObject, transform().position(),
                                          transform().rotation());
        engine::Destroy(&gameObject());  // at the end of the frame: the steps below still run
    }
    if (CompareTag("Player")) {
        if (audioSource && deadSound) audioSource->PlayOneShot(deadSound);
        Fail();
        PlayerDied = true;
        // Comes after Fail(), so that 0 replaces whatever scale the failure panel sets and is the
        // one that stays.
        timescale::Hold(timescale::Holder::Death, 0.f);
    }
    if (CompareTag("Enemy")) {
        // The handler is reached by message name, so "EnemyKilled" must match the method name it
        // answers to.
        if (ObjectiveHandler* objectives = ObjectiveHandler::instance.get())
            objectives->SendMessage("EnemyKilled");
        else
            engine::Log("enemy killed without an objective handler: not counted");
        if (audioSource && deadSound) audioSource->PlayOneShot(deadSound);
    }
}

void DamageCharacter::Fail() {
    // The animal hunt's HUD is asked first; the zombie hunt's panel opens only when that HUD is
    // absent.
    if (GamePlay_UI_Handler_KT1* hud = GamePlay_UI_Handler_KT1::instance.get())
        hud->Level_Failed();
    else if (Game_ui* zombieHud = Game_ui::Instance.get())
        zombieHud->FailPanel();  // the zombie hunt's own failure panel
    else
        engine::Log("player died without a gameplay HUD: no failure panel");
}
