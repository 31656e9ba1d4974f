#include "shooting/ShotRays.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "kits/bullettime/HitReceiver.hpp"
#include "shooting/bulletDetector.hpp"

namespace shot {

const engine::RaycastHit* LastAlongRay(const std::vector<engine::RaycastHit>& hits) {
    const engine::RaycastHit* nearest = nullptr;
    for (const engine::RaycastHit& h : hits)
        if (h.collider && (!nearest || h.distance < nearest->distance)) nearest = &h;
    if (!nearest) return nullptr;
    const engine::Transform* target = nearest->collider->transform().root();
    const engine::RaycastHit* last = nearest;
    for (const engine::RaycastHit& h : hits)
        if (h.collider && h.collider->transform().root() == target && h.distance > last->distance)
            last = &h;
    return last;
}

engine::GameObject* StruckObject(const engine::RaycastHit& hit) {
    engine::Collider* c = hit.collider.get();
    return c ? &c->gameObject() : nullptr;
}

bool IsTarget(const engine::RaycastHit& hit) {
    engine::GameObject* go = StruckObject(hit);
    return go && go->GetComponent<kits::HitReceiver>() != nullptr;
}

void Slowotion(float timeValue, float duration) {
    if (bulletDetector* d = bulletDetector::instance.get())
        if (TimeManager* t = d->time.get()) t->DoSlowotion(timeValue, duration);
}

}  // namespace shot
