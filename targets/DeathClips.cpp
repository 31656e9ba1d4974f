/*
 * Sets the speed of a named death clip when a body starts, if the body has an Animation with that
 * clip.
 */
#include "targets/DeathClips.hpp"

#include "engine/animation/Animation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(dinoDie, engine::Behaviour)
LONGSHOT_COMPONENT(DestroyObject, engine::Behaviour)

void dinoDie::Reflect(engine::TypeBuilder<dinoDie>& t) {
    t.field("anim", &dinoDie::anim);
}

void dinoDie::Start() {
    anim = GetComponent<engine::Animation>();
    if (!anim) return;
    if (!anim->GetClip("Death")) return;
    // Set before Play(), so the fall is slow from its first frame.
    anim->GetState("Death")->speed = 0.5f;
    anim->Play("Death");
}

void DestroyObject::Reflect(engine::TypeBuilder<DestroyObject>& t) {
    t.field("anim", &DestroyObject::anim).field("animationSpeed", &DestroyObject::animationSpeed);
}

void DestroyObject::Start() {
    anim = GetComponent<engine::Animation>();
    if (anim)
        if (anim->GetClip("deer_died")) anim->GetState("deer_died")->speed = animationSpeed;
    // Outside the checks above: a body without an Animation or clip is removed as well.
    engine::Destroy(&gameObject(), kLife);
}
