#pragma once
// The hit zones of a shot target: colliders whose objects carry one of these. A zone turns the
// bullet's damage into a hit on the target's DamageManager (multiplied by DamageMult, truncated),
// plays a hit sound and leaves the decay mark. Suffix names the kind of kill the zone causes:
// it picks the dead-body template and the score factor. Organs rank above the head and the head
// above the body, so a bullet that goes on through an organ hits the organ.
#include "engine/core/Object.hpp"
#include "kits/bullettime/HitReceiver.hpp"

class DamageManager;

// What the five damaging zones share.
class HitZone : public kits::HitReceiver {
  public:
    HitZone() = default;
    int Suffix = 0;
    float DamageMult = 1.f;
    engine::Ref<DamageManager> damageManage;

    void Start() override;
    void OnHit(const engine::RaycastHit& hit, kits::ActionBullet& bullet) override;
    // The bullet's damage through this zone (float product truncated toward zero).
    int DamageFor(int bulletDamage) const { return static_cast<int>(DamageMult * bulletDamage); }
    static void Reflect(engine::TypeBuilder<HitZone>& t);

  protected:
    HitZone(int suffix, float mult) : Suffix(suffix), DamageMult(mult) {}
};

class Hit_Body : public HitZone {
  public:
    Hit_Body() : HitZone(0, 1.f) {}
    static void Reflect(engine::TypeBuilder<Hit_Body>&) {}
};
class Hit_Head : public HitZone {
  public:
    Hit_Head() : HitZone(2, 3.f) {}
    int ZoneRank() const override { return 1; }
    static void Reflect(engine::TypeBuilder<Hit_Head>&) {}
};
class Hit_Brain : public HitZone {
  public:
    Hit_Brain() : HitZone(2, 3.f) {}
    int ZoneRank() const override { return 2; }
    static void Reflect(engine::TypeBuilder<Hit_Brain>&) {}
};
class Hit_Heart : public HitZone {
  public:
    Hit_Heart() : HitZone(2, 3.f) {}
    int ZoneRank() const override { return 2; }
    static void Reflect(engine::TypeBuilder<Hit_Heart>&) {}
};
class Hit_Lungs : public HitZone {
  public:
    Hit_Lungs() : HitZone(2, 3.f) {}
    int ZoneRank() const override { return 2; }
    static void Reflect(engine::TypeBuilder<Hit_Lungs>&) {}
};

// A surface that only reacts to hits: sound and mark, no damage.
class Hit_Normal : public kits::HitReceiver {
  public:
    void OnHit(const engine::RaycastHit& hit, kits::ActionBullet& bullet) override;
    static void Reflect(engine::TypeBuilder<Hit_Normal>&) {}
};
