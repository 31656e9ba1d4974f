/*
 * Gives a spawned body the look of the animal it replaces, then plays one fall clip and leaves it
 * in the last pose. DamageManager calls Dress() right after spawning and before copying the pose,
 * so the model is there to be posed.
 */
#include "targets/DeadBody.hpp"

#include "engine/animation/Animation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/model/ModelInstance.hpp"

LONGSHOT_COMPONENT(DeadBody, engine::Behaviour)

void DeadBody::Reflect(engine::TypeBuilder<DeadBody>& t) {
    t.field("clip", &DeadBody::clip)
        .field("speed", &DeadBody::speed)
        .field("startAt", &DeadBody::startAt);
}

void DeadBody::Dress(const engine::ModelInstance& living) {
    auto* model = GetComponent<engine::ModelInstance>();
    if (model && model->built()) return;
    if (!GetComponent<engine::Animation>()) {
        auto* anim = gameObject().AddComponent<engine::Animation>();
        // Start() alone picks the clip, speed and starting point.
        anim->playAutomatically = false;
    }
    if (!model) model = gameObject().AddComponent<engine::ModelInstance>();
    model->model = living.model;
    model->texture = living.texture;
    model->tint = living.tint;
    model->Build();
}

void DeadBody::Start() {
    auto* anim = GetComponent<engine::Animation>();
    if (!anim || !anim->GetClip(clip)) return;
    anim->Play(clip);
    if (engine::AnimationState* s = (*anim)[clip]) {
        // Holds the final frame, so the body stays down when the clip ends. A startAt of 0.25
        // skips the first quarter of the fall.
        s->wrapMode = engine::WrapMode::ClampForever;
        s->speed = speed;
        s->SetNormalizedTime(startAt);
    }
}
