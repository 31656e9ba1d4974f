/*
 * Turns a target number into a species and puts a copy of that species under this object. Fill
 * asks KindFor for the index, spawns the template at this object's position and rotation, then
 * points the hit zones at the new animal.
 */
#include "level/TargetRoster.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "kits/bullettime/HitReceiver.hpp"

LONGSHOT_COMPONENT(TargetRoster, engine::Behaviour)

void TargetRoster::Reflect(engine::TypeBuilder<TargetRoster>& t) {
    t.field("Kinds", &TargetRoster::Kinds).field("Counts", &TargetRoster::Counts);
}

int TargetRoster::KindFor(int k) const {
    if (k < 0) return -1;
    const size_t n = std::min(Kinds.size(), Counts.size());
    for (size_t kind = 0; kind < n; ++kind) {
        // With Counts 2,2 and k = 3, the first kind fails, k drops to 1, and 1 < 2 picks kind 1.
        if (k < Counts[kind]) return static_cast<int>(kind);
        // A negative count is taken as zero, so it cannot raise k.
        k -= std::max(0, Counts[kind]);
    }
    return static_cast<int>(n) - 1;
}

engine::GameObject* TargetRoster::Fill(int k) {
    const int kind = KindFor(k);
    if (kind < 0 || !Kinds[size_t(kind)]) return nullptr;
    engine::Transform& at = transform();
    engine::GameObject* animal =
        engine::Instantiate(*Kinds[size_t(kind)], at.position(), at.rotation(), &at);
    animal->transform().SetAsFirstSibling();
    // The animal, not this holder, is the target its zones damage (they look for the
    // DamageManager on their root object when they start).
    for (auto* zone : animal->GetComponentsInChildren<kits::HitReceiver>(true))
        zone->RootObject = animal;
    return animal;
}
