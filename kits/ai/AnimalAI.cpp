/*
 * Runs an animal as a state machine: Update counts down to the next look, lets Sense judge where
 * the hunter is, and then advances the state held in mind_. Sight, noise and damage meet in Alarm,
 * which makes a calm animal flee and an aggressive one charge. The functions that enter a state
 * change mind_, the agent and the clip together, so the three stay in step. threat_ carries the
 * last known danger from an alarm to later steps. live_ lists the enabled animals, which is how
 * the static Noise reaches them.
 */
#include "kits/ai/AnimalAI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.hpp"
#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/nav/NavMeshAgent.hpp"
#include "engine/physics/Physics.hpp"

namespace kits {

using engine::Vector3;

LONGSHOT_COMPONENT(AnimalAI, engine::Behaviour)

void AnimalAI::Reflect(engine::TypeBuilder<AnimalAI>& t) {
    t.field("startingHealth", &AnimalAI::startingHealth)
        .field("currentHealth", &AnimalAI::currentHealth)
        .field("aggressive", &AnimalAI::aggressive)
        .field("attackTag", &AnimalAI::attackTag)
        .field("walkSpeed", &AnimalAI::walkSpeed)
        .field("runSpeed", &AnimalAI::runSpeed)
        .field("wanderRadius", &AnimalAI::wanderRadius)
        .field("grazeMin", &AnimalAI::grazeMin)
        .field("grazeMax", &AnimalAI::grazeMax)
        .field("sightRange", &AnimalAI::sightRange)
        .field("sightAngle", &AnimalAI::sightAngle)
        .field("noticeRange", &AnimalAI::noticeRange)
        .field("hearingRange", &AnimalAI::hearingRange)
        .field("runHearingRange", &AnimalAI::runHearingRange)
        .field("runningSpeed", &AnimalAI::runningSpeed)
        .field("senseInterval", &AnimalAI::senseInterval)
        .field("sightMask", &AnimalAI::sightMask)
        .field("fleeDistance", &AnimalAI::fleeDistance)
        .field("fleeTime", &AnimalAI::fleeTime)
        .field("chargeRange", &AnimalAI::chargeRange)
        .field("giveUpRange", &AnimalAI::giveUpRange)
        .field("attackRange", &AnimalAI::attackRange)
        .field("attackDamage", &AnimalAI::attackDamage)
        .field("attackRate", &AnimalAI::attackRate)
        .field("attackLandsAt", &AnimalAI::attackLandsAt)
        .field("scentRange", &AnimalAI::scentRange)
        .field("stalkSpeed", &AnimalAI::stalkSpeed)
        .field("idleClip", &AnimalAI::idleClip)
        .field("walkClip", &AnimalAI::walkClip)
        .field("runClip", &AnimalAI::runClip)
        .field("attackClip", &AnimalAI::attackClip)
        .field("deathClip", &AnimalAI::deathClip)
        .field("chargeSounds", &AnimalAI::chargeSounds)
        .field("calmSounds", &AnimalAI::calmSounds)
        .method("ApplyDamage", &AnimalAI::ApplyDamage)
        .method("SetAggressive", &AnimalAI::SetAggressive);
}

namespace {
// Layers that never block an animal's view: the animals themselves, the rifle and the hunter.
constexpr int kSeeThrough = (1 << 8) | (1 << 9) | (1 << 10);
// Distance over the ground with height left out, so a hunter on a ledge is measured as if level:
// (0, 5, 0) to (3, 0, 4) gives 5.
float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
}  // namespace

const char* AnimalAI::mindName() const {
    switch (mind_) {
        case Mind::Grazing:
            return "grazing";
        case Mind::Wandering:
            return "wandering";
        case Mind::Fleeing:
            return "fleeing";
        case Mind::Stalking:
            return "stalking";
        case Mind::Charging:
            return "charging";
        case Mind::Attacking:
            return "attacking";
        case Mind::Dead:
            return "dead";
    }
    return "?";
}

void AnimalAI::Awake() {
    if (currentHealth <= 0.f) currentHealth = startingHealth;
    agent_ = GetComponent<engine::NavMeshAgent>();
    anim_ = GetComponent<engine::Animation>();
}

void AnimalAI::OnEnable() {
    // A raw pointer: OnDisable has to take it out again before the animal goes, or Noise would
    // call into a dead object.
    live_.push_back(this);
}

void AnimalAI::OnDisable() {
    live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end());
}

void AnimalAI::Start() {
    if (currentHealth <= 0.f && mind_ != Mind::Dead) currentHealth = startingHealth;
    home_ = transform().position();
    // Spread the looks over the frames so the animals do not all look in the same one.
    senseTimer_ = engine::Random::Range(0.f, senseInterval);
    // Grazing comes first so that an alarm raised below can replace it; in the other order the
    // charge would be wiped out at once.
    Graze();
    // An animal that comes into the world aggressive (turned by the hunter's approach) knows
    // where he is: it looks round for him at once.
    if (aggressive)
        if (engine::GameObject* hunter = Hunter())
            if (glm::length(hunter->transform().position() - transform().position()) <=
                    chargeRange &&
                Sees(*hunter, true))
                Alarm(hunter->transform().position());
}

// Looks the hunter up by tag only while hunter_ is empty, so a later change of attackTag does not
// switch an animal that already holds a target. The result may be null, and the callers check for
// that.
engine::GameObject* AnimalAI::Hunter() {
    if (!hunter_) hunter_ = engine::GameObject::FindWithTag(attackTag);
    return hunter_.get();
}

// Tests range, then field of view, then cover with a ray. anyDirection skips the field of view but
// not the other two; Start passes it for an animal that should look all round.
bool AnimalAI::Sees(engine::GameObject& hunter, bool anyDirection) const {
    const Vector3 eye = transform().position() + Vector3(0, 1.f, 0);
    const Vector3 target = hunter.transform().position() + Vector3(0, 1.f, 0);
    const Vector3 to = target - eye;
    const float distance = glm::length(to);
    if (distance > sightRange) return false;
    if (distance > noticeRange && !anyDirection) {
        Vector3 forward = transform().forward();
        forward.y = 0.f;
        Vector3 flat(to.x, 0.f, to.z);
        if (glm::length(forward) > 1e-4f && glm::length(flat) > 1e-4f) {
            const float cosine = glm::dot(glm::normalize(forward), glm::normalize(flat));
            // Half the angle lies on each side of the nose: 140 degrees gives cos(70), about 0.34,
            // so a hunter 60 degrees off (0.5) passes and one 80 degrees off (0.17) does not.
            if (cosine < std::cos(glm::radians(sightAngle * 0.5f))) return false;
        }
    }
    if (distance < 1e-3f) return true;
    // Cover (trunks, rocks, walls, hills) in between hides the hunter.
    return !engine::Physics::Raycast(eye, to / distance, distance - 0.5f, sightMask & ~kSeeThrough,
                                     engine::QueryTriggerInteraction::Ignore);
}

void AnimalAI::Sense() {
    engine::GameObject* hunter = Hunter();
    if (!hunter || !hunter->activeInHierarchy()) return;
    const Vector3 at = hunter->transform().position();
    const float distance = glm::length(at - transform().position());
    // The hunter running close by is heard whatever the cover.
    bool heard = false;
    // Speed comes from two looks: 1 unit of ground in 0.25 seconds makes 4 per second, which just
    // counts as running. The first look has no earlier position and an interval of zero cannot be
    // divided by, so in both cases nothing is heard.
    if (hunterSeenBefore_ && senseInterval > 0.f) {
        const float speed = Flat(at, hunterLast_) / senseInterval;
        heard = speed >= runningSpeed && distance <= runHearingRange;
    }
    hunterLast_ = at;
    hunterSeenBefore_ = true;
    if (heard || Sees(*hunter)) {
        // An aggressive animal that senses him beyond chargeRange does not charge yet; it falls
        // through to the scent test below.
        if (!aggressive || distance <= chargeRange) {
            Alarm(at);
            return;
        }
    }
    // Out of sight and earshot, an aggressive animal still follows his scent.
    if (aggressive && distance <= scentRange &&
        (mind_ == Mind::Grazing || mind_ == Mind::Wandering || mind_ == Mind::Stalking))
        Stalk(at);
}

void AnimalAI::Alarm(Vector3 from) {
    if (mind_ == Mind::Dead) return;
    threat_ = from;
    if (aggressive) {
        // During an attack only threat_ is refreshed; StepAttack decides when the attack is over
        // whether to strike again or chase.
        if (mind_ != Mind::Attacking) Charge();
        return;
    }
    Flee(from);
}

void AnimalAI::Graze() {
    mind_ = Mind::Grazing;
    mindTimer_ = engine::Random::Range(grazeMin, grazeMax);
    if (agent_) agent_->ResetPath();
    Clip(idleClip, 0.4f);
}

void AnimalAI::Wander() {
    mind_ = Mind::Wandering;
    const engine::Vector2 offset = engine::Random::insideUnitCircle() * wanderRadius;
    const Vector3 target = home_ + Vector3(offset.x, 0.f, offset.y);
    // With no agent or no route it grazes again, so the next try comes after a new grazing time
    // rather than in the next frame.
    if (!agent_ || !agent_->SetDestination(target)) {
        Graze();
        return;
    }
    agent_->speed = walkSpeed;
    agent_->stoppingDistance = 0.3f;
    Clip(walkClip, 0.4f);
}

// Alarms on a calm animal end here and refill mindTimer_, so the clock runs from the latest one.
void AnimalAI::Flee(Vector3 from) {
    mind_ = Mind::Fleeing;
    mindTimer_ = fleeTime;
    Vector3 away = transform().position() - from;
    away.y = 0.f;
    if (glm::length(away) < 1e-3f) away = transform().forward();
    away = glm::normalize(away);
    // Off the straight line a little, as a startled animal does.
    const float swerve = engine::Random::Range(-0.6f, 0.6f);
    // A quarter turn of away on the ground: (0, 0, 1) gives (-1, 0, 0). A swerve of 0.6 bends the
    // course by about 31 degrees, and normalising the sum keeps the run at fleeDistance.
    const Vector3 side(-away.z, 0.f, away.x);
    const Vector3 target =
        transform().position() + glm::normalize(away + side * swerve) * fleeDistance;
    if (agent_) {
        agent_->speed = runSpeed;
        agent_->stoppingDistance = 0.5f;
        if (!agent_->SetDestination(target))
            agent_->SetDestination(transform().position() + away * 8.f);
    }
    Clip(runClip, 0.2f);
}

void AnimalAI::Sound(const std::vector<engine::AudioClipPtr>& clips) {
    if (clips.empty()) return;
    auto* source = GetComponent<engine::AudioSource>();
    const auto& clip =
        clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    if (source && clip) source->PlayOneShot(clip);
}

void AnimalAI::Stalk(Vector3 to) {
    if (!agent_) return;
    // A new path only when he has moved off the old one's end: a fresh path each look would
    // make the animal stutter.
    if (mind_ == Mind::Stalking && agent_->hasPath() &&
        glm::length(agent_->destination() - to) < 3.f)
        return;
    agent_->speed = stalkSpeed;
    agent_->stoppingDistance = attackRange * 0.8f;
    agent_->isStopped = false;
    if (!agent_->SetDestination(to)) {
        if (mind_ == Mind::Stalking) Graze();  // no way to him from here: try again later
        return;
    }
    mind_ = Mind::Stalking;
    Clip(stalkSpeed > walkSpeed * 1.5f ? runClip : walkClip, 0.3f);
}

void AnimalAI::Charge() {
    // The roar belongs to a fresh charge; repeated alarms and the return from an attack stay
    // quiet.
    if (mind_ != Mind::Charging && mind_ != Mind::Attacking) Sound(chargeSounds);
    mind_ = Mind::Charging;
    if (agent_) {
        agent_->speed = runSpeed;
        // Has to be less than attackRange, or the agent could halt before Update finds the hunter
        // close enough to attack: a range of 2.5 gives 2.
        agent_->stoppingDistance = attackRange * 0.8f;
        agent_->isStopped = false;
        agent_->SetDestination(threat_);
    }
    Clip(runClip, 0.2f);
}

void AnimalAI::SetAggressive(bool on) {
    aggressive = on;
    // Switching off ends the three hunting states and leaves the others alone. Switching on
    // changes no state by itself; the next look or alarm acts on it.
    if (!on && (mind_ == Mind::Stalking || mind_ == Mind::Charging || mind_ == Mind::Attacking))
        Graze();
}

void AnimalAI::ApplyDamage(float amount) {
    if (mind_ == Mind::Dead) return;
    currentHealth -= amount;
    if (currentHealth <= 0.f) {
        Die();
        return;
    }
    if (engine::GameObject* hunter = Hunter()) Alarm(hunter->transform().position());
}

void AnimalAI::Die() {
    mind_ = Mind::Dead;
    if (agent_) {
        agent_->ResetPath();
        agent_->isStopped = true;
    }
    Clip(deathClip, 0.1f);
    // Destroys this component and not the game object, so the body stays. The Dead state turns
    // away damage, alarms and updates that still arrive.
    engine::Destroy(this);
}

void AnimalAI::Noise(Vector3 where, float radius) {
    const auto listeners = live_;  // a reaction may change the list
    for (AnimalAI* ai : listeners) {
        const float distance = glm::length(ai->transform().position() - where);
        if (distance > std::min(radius, ai->hearingRange)) continue;
        engine::GameObject* hunter = ai->Hunter();
        // The danger is the hunter and not the noise: a calm animal beside a bullet strike runs
        // from him. The place of the noise serves when there is no hunter.
        const Vector3 threat = hunter ? hunter->transform().position() : where;
        // Aggressive animals come for the shooter only when near enough to matter.
        if (ai->aggressive && hunter &&
            glm::length(threat - ai->transform().position()) > ai->chargeRange)
            continue;
        ai->Alarm(threat);
    }
}

void AnimalAI::FaceHunter(float dt) {
    engine::GameObject* hunter = Hunter();
    if (!hunter) return;
    Vector3 to = hunter->transform().position() - transform().position();
    to.y = 0.f;
    if (glm::length(to) < 1e-3f) return;
    const auto want = engine::Quat::LookRotation(glm::normalize(to));
    // Turns by a share of the angle left: a frame of 1/60 second gives about 0.13. The cap at 1
    // keeps a long frame from turning past him.
    transform().SetRotation(glm::slerp(transform().rotation(), want, std::min(1.f, dt * 8.f)));
}

// One attack lasts attackRate seconds and deals its blow once, at attackLandsAt. That moment must
// come before attackRate, or the timer starts over first.
void AnimalAI::StepAttack(float dt) {
    engine::GameObject* hunter = Hunter();
    if (!hunter) {
        Graze();
        return;
    }
    FaceHunter(dt);
    attackTimer_ += dt;
    const float distance = Flat(hunter->transform().position(), transform().position());
    if (!blowDealt_ && attackTimer_ >= attackLandsAt) {
        blowDealt_ = true;
        // Reach is judged as the blow lands, with some slack: a range of 2.5 gives 3, and a hunter
        // who has backed off farther is missed.
        if (aggressive && distance <= attackRange * 1.2f && hunter->CompareTag(attackTag)) {
            ++attacksLanded_;
            hunter->SendMessage("ApplyDamage", attackDamage);
        }
    }
    if (attackTimer_ >= attackRate) {
        if (distance <= attackRange) {
            attackTimer_ = 0.f;
            blowDealt_ = false;
            // Clip would ignore this call because attackClip is already the current name, so Play
            // is used directly.
            if (anim_ && anim_->GetClip(attackClip)) anim_->Play(attackClip);  // from the start
        } else {
            threat_ = hunter->transform().position();
            Charge();
        }
    }
}

void AnimalAI::Update() {
    if (mind_ == Mind::Dead) return;
    const float dt = engine::Time::deltaTime;
    senseTimer_ -= dt;
    if (senseTimer_ <= 0.f) {
        // Adding the interval keeps the rhythm when a frame runs over. After a long frame the debt
        // is dropped: 0.1 left and a frame of 0.6 give -0.5, then -0.25, so the timer is set to
        // 0.25 and the animal looks once.
        senseTimer_ += senseInterval;
        if (senseTimer_ <= 0.f) senseTimer_ = senseInterval;
        Sense();
    }
    switch (mind_) {
        case Mind::Grazing:
            mindTimer_ -= dt;
            if (mindTimer_ <= 0.f) {
                if (engine::Random::value() < 0.3f) Sound(calmSounds);
                Wander();
            }
            break;
        case Mind::Wandering:
            if (!agent_ || !agent_->hasPath() || agent_->remainingDistance() <= 0.5f) Graze();
            break;
        case Mind::Fleeing:
            mindTimer_ -= dt;
            if (mindTimer_ <= 0.f) {
                home_ = transform().position();  // it settles where it fled to
                Graze();
            } else if (agent_ && agent_->remainingDistance() <= 1.f) {
                // Still frightened: on, away from where the threat was, the clock running on.
                const float left = mindTimer_;
                // Flee refills the timer, so the old value is put back. A run of 35 at speed 7
                // takes about 5 seconds, less than the 8 of fleeTime, and with the refill kept the
                // animal would not calm down.
                Flee(threat_);
                mindTimer_ = left;
            }
            break;
        case Mind::Stalking:
            // Come close without being sensed: the charge starts within its notice range.
            if (!aggressive) {
                Graze();
            } else if (engine::GameObject* hunter = Hunter();
                       hunter && Flat(hunter->transform().position(), transform().position()) <=
                                     noticeRange) {
                threat_ = hunter->transform().position();
                Charge();
            } else if (!agent_ || !agent_->hasPath()) {
                Graze();
            }
            break;
        case Mind::Charging: {
            engine::GameObject* hunter = Hunter();
            if (!hunter || !aggressive) {
                Graze();
                break;
            }
            const Vector3 at = hunter->transform().position();
            const float distance = Flat(at, transform().position());
            if (distance > giveUpRange) {
                Graze();
            } else if (distance <= attackRange) {
                mind_ = Mind::Attacking;
                if (agent_) agent_->ResetPath();
                attackTimer_ = 0.f;
                blowDealt_ = false;
                Clip(attackClip, 0.1f);
            } else if (agent_ && glm::length(agent_->destination() - at) > 1.f) {
                agent_->SetDestination(at);
            }
            break;
        }
        case Mind::Attacking:
            StepAttack(dt);
            break;
        case Mind::Dead:
            break;
    }
}

void AnimalAI::Clip(const std::string& name, float fade) {
    // Asking for the current clip again does nothing, so repeated alarms do not restart the run.
    // clip_ changes only once the new clip is found; a missing one leaves the present animation
    // playing.
    if (!anim_ || name.empty() || name == clip_) return;
    if (!anim_->GetClip(name)) return;
    clip_ = name;
    anim_->CrossFade(name, fade);
}

}  // namespace kits
