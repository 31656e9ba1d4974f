/*
 * Gives a struck object its reactions: a temporary mark at the hit point and a positional sound.
 * PlayHitSound builds a separate object with an AudioSource and a HitSound; HitSound::Start then
 * picks the clip and plays it, and Update keeps its pitch in step with the time scale.
 */
#include "kits/bullettime/HitReceiver.hpp"

#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "kits/bullettime/CameraPreset.hpp"

namespace kits {

using engine::Vector3;

LONGSHOT_COMPONENT(HitReceiver, engine::Behaviour)
LONGSHOT_COMPONENT(HitSound, engine::Behaviour)

void HitReceiver::Reflect(engine::TypeBuilder<HitReceiver>& t) {
    t.field("RootObject", &HitReceiver::RootObject)
        .field("ParticleHit", &HitReceiver::ParticleHit)
        .field("DecayEffect", &HitReceiver::DecayEffect)
        .field("DecayDuration", &HitReceiver::DecayDuration)
        .field("Sounds", &HitReceiver::Sounds);
}

void HitReceiver::Awake() {
    if (!RootObject) RootObject = &transform().root()->gameObject();
}

void HitReceiver::OnHit(const engine::RaycastHit& hit, ActionBullet& bullet) {
    if (!DecayEffect) return;
    // A level shot along (0, 0, 1) gives (0, -0.2, 1), which tilts the mark about 11 degrees below
    // the horizontal.
    const Vector3 facing = bullet.transform().forward() - 0.2f * Vector3(0, 1, 0);
    engine::GameObject* mark =
        engine::Instantiate(*DecayEffect, hit.point, engine::Quat::LookRotation(facing));
    engine::Destroy(mark, DecayDuration);
}

void HitReceiver::PlayHitSound(Vector3 point) {
    if (Sounds.empty()) return;
    engine::GameObject* go = engine::Engine::Get().CreateGameObject("Hit Sound");
    go->transform().SetPosition(point);
    // The clip is chosen later, in HitSound::Start, so the source must not begin by itself.
    go->AddComponent<engine::AudioSource>()->playOnAwake = false;
    // The sound object gets its own list and does not need this receiver afterwards.
    go->AddComponent<HitSound>()->Sounds = Sounds;
    engine::Destroy(go, HitSound::kLife);
}

void HitSound::Reflect(engine::TypeBuilder<HitSound>& t) {
    t.field("Sounds", &HitSound::Sounds);
}

void HitSound::Start() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source || Sounds.empty()) return;
    // Relies on the integer Range leaving out its upper bound: three clips must give 0, 1 or 2.
    const int i = engine::Random::Range(0, static_cast<int>(Sounds.size()));
    source->clip = Sounds[static_cast<size_t>(i)];
    source->spatialBlend = 1.f;
    source->pitch = PitchFor(engine::Time::timeScale);
    source->Play();
}

void HitSound::Update() {
    if (auto* source = GetComponent<engine::AudioSource>())
        source->pitch = PitchFor(engine::Time::timeScale);
}

}  // namespace kits
