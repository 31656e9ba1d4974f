/*
 * Steers the dog toward the object tagged Player and times its bites. Update decides everything
 * frame by frame: it refreshes the target and the distance, moves the agent, then compares the
 * distance with the reach and either counts `rate` up or calls Bite. Bite schedules re_oncollider
 * and re_offcollider, which switch the bite volume and bring the bark back. Once `dead` is set,
 * Update shuts the agent down and starts no more bites.
 */
#include "targets/PrisonDogcontroller.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/CapsuleCollider.hpp"

LONGSHOT_COMPONENT(PrisonDogcontroller, engine::Behaviour)

void PrisonDogcontroller::Reflect(engine::TypeBuilder<PrisonDogcontroller>& t) {
    t.field("animator", &PrisonDogcontroller::animator)
        .field("navAgent", &PrisonDogcontroller::navAgent)
        .field("audio", &PrisonDogcontroller::audio)
        .field("distance", &PrisonDogcontroller::distance)
        .field("Target", &PrisonDogcontroller::Target)
        .field("dead", &PrisonDogcontroller::dead)
        .field("navstopdistance", &PrisonDogcontroller::navstopdistance)
        .field("canPunch", &PrisonDogcontroller::canPunch)
        .field("punch", &PrisonDogcontroller::punch)
        .field("punchRate", &PrisonDogcontroller::punchRate)
        .field("rate", &PrisonDogcontroller::rate)
        .field("YPrevAngle", &PrisonDogcontroller::YPrevAngle)
        .field("m_Yaw", &PrisonDogcontroller::m_Yaw)
        .field("max_followdistance", &PrisonDogcontroller::max_followdistance)
        .field("enemycol", &PrisonDogcontroller::enemycol)
        .field("barksound", &PrisonDogcontroller::barksound)
        .field("runningsound", &PrisonDogcontroller::runningsound)
        .field("attacksound", &PrisonDogcontroller::attacksound)
        .method("UpdateRotation", &PrisonDogcontroller::UpdateRotation)
        .method("re_oncollider", &PrisonDogcontroller::re_oncollider)
        .method("re_offcollider", &PrisonDogcontroller::re_offcollider);
}

void PrisonDogcontroller::Start() {
    // The dog's own components replace whatever these three fields held before.
    navAgent = GetComponent<engine::NavMeshAgent>();
    audio = GetComponent<engine::AudioSource>();
    animator = GetComponent<engine::Animator>();
}

void PrisonDogcontroller::Update() {
    Target = engine::GameObject::FindWithTag("Player");
    // Without a player the last distance stays, but the living branch below also asks for a
    // Target, so the old value is not acted on.
    if (Target) distance = glm::length(Target->transform().position() - transform().position());
    if (dead) {
        // The enabled test keeps this from repeating each frame once the agent is off.
        if (navAgent && navAgent->enabled()) {
            navAgent->isStopped = true;
            navAgent->SetEnabled(false);
        }
    } else if (Target) {
        if (distance < max_followdistance && navAgent) {
            if (!navAgent->enabled()) navAgent->SetEnabled(true);
            navAgent->stoppingDistance = navstopdistance;
            navAgent->SetDestination(Target->transform().position());
            // Feeds the animator a share of top speed, so 1.75 out of 3.5 gives 0.5; the test on
            // speed avoids a division by zero.
            if (animator && navAgent->speed > 0.f)
                animator->SetFloat("speed", glm::length(navAgent->velocity()) / navAgent->speed);
        }
        // The agent halts at its stopping distance along the ground; the straight-line distance
        // to the player's pivot comes out a little longer, so reach allows for that.
        const float stop = navAgent ? navAgent->stoppingDistance : navstopdistance;
        // With a stopping distance of 2 the dog can bite from up to 2.3 units away.
        canPunch = distance <= stop + kReachSlack;
        if (canPunch) UpdateRotation();
        if (canPunch) {
            // `rate` adds up time in reach and keeps its value while the player is out of reach.
            // With a punchRate of 0 the first frame in reach just adds its time and the next one
            // bites.
            if (rate > punchRate) {
                rate = 0.f;
                Bite();
            } else {
                rate += engine::Time::deltaTime;
            }
        } else {
            punch = false;
        }
    }
    YPrevAngle = transform().eulerAngles().y;
}

void PrisonDogcontroller::Bite() {
    punch = true;
    ++bites_;
    if (audio) {
        audio->clip = nullptr;
        audio->loop = false;
        audio->Stop();
    }
    if (animator) animator->SetTrigger("Attack");
    Invoke("re_oncollider", 0.5f);
    Invoke("re_offcollider", 1.5f);
    if (audio && attacksound) audio->PlayOneShot(attacksound, 0.6f);
}

void PrisonDogcontroller::UpdateRotation() {
    if (!Target) return;
    const engine::Vector3 to = Target->transform().position() - transform().position();
    // Straight above or below the player there is no heading to turn to, so the yaw is kept.
    if (std::abs(to.x) < 1e-5f && std::abs(to.z) < 1e-5f) return;
    // Yaw is measured from +z, hence x before z: a player straight along +x gives 90 degrees.
    const float facing = glm::degrees(std::atan2(to.x, to.z));
    engine::Vector3 euler = transform().eulerAngles();
    // Closes a share of the remaining angle: at 60 frames a second the share is 0.1, so a gap of
    // 90 degrees shrinks by 9 in the first frame.
    m_Yaw = engine::Mathf::LerpAngle(euler.y, facing, engine::Time::deltaTime * 6.f);
    euler.y = m_Yaw;
    transform().SetEulerAngles(euler);
}

void PrisonDogcontroller::re_oncollider() {
    if (enemycol) enemycol->SetEnabled(true);
}

void PrisonDogcontroller::re_offcollider() {
    if (enemycol) enemycol->SetEnabled(false);
    if (audio) {
        audio->clip = barksound;
        audio->loop = true;
        audio->Play();
    }
}
