/*
 * Carries a bullet's strike from the zone it met to the target's DamageManager. Start looks the
 * manager up once, and OnHit measures the shot, passes on the scaled damage and then hands over to
 * the base receiver. Hit_Normal takes the same path without the damage step.
 */
#include "targets/HitZones.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "targets/DamageManager.hpp"

LONGSHOT_COMPONENT(HitZone, kits::HitReceiver)
LONGSHOT_COMPONENT(Hit_Body, HitZone)
LONGSHOT_COMPONENT(Hit_Head, HitZone)
LONGSHOT_COMPONENT(Hit_Brain, HitZone)
LONGSHOT_COMPONENT(Hit_Heart, HitZone)
LONGSHOT_COMPONENT(Hit_Lungs, HitZone)
LONGSHOT_COMPONENT(Hit_Normal, kits::HitReceiver)

void HitZone::Reflect(engine::TypeBuilder<HitZone>& t) {
    t.field("Suffix", &HitZone::Suffix)
        .field("DamageMult", &HitZone::DamageMult)
        .field("damageManage", &HitZone::damageManage);
}

void HitZone::Start() {
    // A manager assigned beforehand wins; with neither it nor a RootObject, OnHit skips the damage
    // but still runs its other steps.
    if (damageManage || !RootObject) return;
    damageManage = RootObject->GetComponent<DamageManager>();
}

void HitZone::OnHit(const engine::RaycastHit& hit, kits::ActionBullet& bullet) {
    const float distance = glm::length(bullet.pointShoot - hit.point);
    if (DamageManager* manager = damageManage.get()) {
        const engine::Vector3 velocity = bullet.transform().forward() * float(bullet.HitForce);
        manager->ApplyDamage(DamageFor(bullet.Damage), velocity, distance, Suffix);
    }
    PlayHitSound(hit.point);
    HitReceiver::OnHit(hit, bullet);
}

void Hit_Normal::OnHit(const engine::RaycastHit& hit, kits::ActionBullet& bullet) {
    PlayHitSound(hit.point);
    HitReceiver::OnHit(hit, bullet);
}
