/*
 * Simulates particles on the CPU and turns them into world space billboards. Awake seeds the
 * generator and may start playing; from then on Update passes the frame time to Simulate, which
 * moves particles, removes expired ones and then emits new ones. Billboards changes no simulation
 * state: it works out size and colour from each particle's age. A shared list of enabled systems
 * is kept up to date by OnEnable, OnDisable and the destructor.
 */
#include "engine/render/ParticleSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

LONGSHOT_ENUM(engine::ParticleShape, "Cone", "Sphere", "Box")
LONGSHOT_ENUM(engine::SimulationSpace, "Local", "World")
LONGSHOT_COMPONENT_NAMED(engine::ParticleSystem, engine::Behaviour, "ParticleSystem")

namespace engine {
namespace {

// Holds plain pointers without ownership, so a system must leave the list before it is destroyed.
std::vector<ParticleSystem*>& EnabledSystems() {
    static std::vector<ParticleSystem*> list;
    return list;
}

// Particles are eye candy: they draw from their own generator so the game's seeded random
// sequence stays the same whether or not effects play.
std::uint32_t NextSeed() {
    static std::uint32_t seed = 12345;
    seed = seed * 1664525u + 1013904223u;
    // The low bit is set on the returned value only, so a seed is never zero while the stored
    // sequence runs on unchanged.
    return seed | 1u;
}

}  // namespace

ParticleSystem::~ParticleSystem() {
    auto& l = EnabledSystems();
    // Does nothing if OnDisable has already removed the system.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
    return EnabledSystems();
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("prewarm", &ParticleSystem::prewarm)
        .field("duration", &ParticleSystem::duration)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("lifetimeVariation", &ParticleSystem::lifetimeVariation)
        .field("speedVariation", &ParticleSystem::speedVariation)
        .field("sizeVariation", &ParticleSystem::sizeVariation)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("force", &ParticleSystem::force)
        .field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .field("lengthScale", &ParticleSystem::lengthScale)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("shape", &ParticleSystem::shape)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeBox", &ParticleSystem::shapeBox)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("material", &ParticleSystem::material)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
    // Must come before Play, whose burst and prewarm already draw random numbers.
    rng_.seed(NextSeed());
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    auto& l = EnabledSystems();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void ParticleSystem::OnDisable() {
    auto& l = EnabledSystems();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void ParticleSystem::Play() {
    // Calling Play while emitting does not restart the cycle or repeat the burst; after Stop it
    // does both.
    if (playing_) return;
    playing_ = true;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    Emit(burstCount);
    if (prewarm && loop) {
        // Run one full cycle in small steps so snow is already falling at the start.
        float cycle = std::max(duration, startLifetime * (1.0f + lifetimeVariation));
        // With duration 5 and lifetime 2 the cycle is 5 seconds, about 100 steps. The burst above
        // ages along with it.
        for (float t = 0.0f; t < cycle; t += 0.05f) Simulate(0.05f);
    }
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::Vary(float value, float variation) {
    if (variation <= 0.0f) return value;
    std::uniform_real_distribution<float> d(-variation, variation);
    // A value of 2 with variation 0.25 lands between 1.5 and 2.5.
    return value * (1.0f + d(rng_));
}

void ParticleSystem::Spawn() {
    // At the limit new particles are dropped, not queued; a negative limit counts as 0.
    if (int(particles_.size()) >= std::max(maxParticles, 0)) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> sym(-1.0f, 1.0f);
    Vector3 localPos(0.0f), localDir(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Cone: {
            float a = unit(rng_) * 2.0f * Mathf::PI;
            // The square root spreads points evenly over the disc: a quarter of them fall within
            // half the radius, matching its share of the area.
            float r = std::sqrt(unit(rng_));
            // The tangent grows without bound near 90 degrees, hence the clamp. The spread is
            // scaled by r, so the centre flies straight and only the rim leans by the full angle.
            float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            Vector2 disc(std::cos(a) * r, std::sin(a) * r);
            localPos = Vector3(disc * shapeRadius, 0.0f);
            localDir = Vec3::Normalized(Vector3(disc * spread, 1.0f));
            break;
        }
        case ParticleShape::Sphere: {
            Vector3 d;
            // Points outside the unit ball are drawn again, as a plain cube would favour its
            // corners; points near zero cannot be normalised.
            do d = Vector3(sym(rng_), sym(rng_), sym(rng_));
            while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
            localDir = glm::normalize(d);
            // The cube root fills the volume evenly: a draw of 0.125 gives half the radius.
            localPos = localDir * (shapeRadius * std::cbrt(unit(rng_)));
            break;
        }
        case ParticleShape::Box:
            // shapeBox is the full size, so offsets reach half of it either way. The direction
            // stays +Z.
            localPos = Vector3(sym(rng_), sym(rng_), sym(rng_)) * shapeBox * 0.5f;
            break;
    }
    Particle p;
    float speed = Vary(startSpeed, speedVariation);
    // World particles are fixed in the world at birth and stay behind when the object moves; local
    // ones follow it.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(localPos);
        p.velocity = transform().TransformDirection(localDir) * speed;
    } else {
        p.position = localPos;
        p.velocity = localDir * speed;
    }
    p.age = 0.0f;
    // A variation of 1 or more can bring the lifetime to zero or below, and Billboards divides by
    // it.
    p.lifetime = std::max(Vary(startLifetime, lifetimeVariation), 1e-3f);
    p.size = std::max(Vary(startSize, sizeVariation), 0.0f);
    p.rotation = unit(rng_) * 2.0f * Mathf::PI;
    p.spin = rotationSpeed * (unit(rng_) < 0.5f ? -1.0f : 1.0f);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    // With no time passing, nothing ages and nothing is emitted.
    if (dt <= 0.0f) return;
    Vector3 accel = Vector3(0.0f, -9.81f * gravityModifier, 0.0f) + force;
    // Local velocities are in the object's axes, so the world space acceleration is converted to
    // match them.
    if (simulationSpace == SimulationSpace::Local)
        accel = transform().InverseTransformDirection(accel);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removing the dead first frees room under maxParticles for this step's births, which start
    // moving in the next step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    elapsed_ += dt;
    // Carries fractions of a particle between steps: at 10 per second and 0.016 s each step adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += std::max(emissionRate, 0.0f) * dt;
    int due = int(emitDebt_);
    emitDebt_ -= float(due);
    Emit(due);
    // Only emission ends here; later steps still move and age the remaining particles.
    if (!loop && elapsed_ >= duration) playing_ = false;
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime);
}

void ParticleSystem::Billboards(std::vector<BillboardParticle>& out) const {
    out.clear();
    out.reserve(particles_.size());
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4& world = transform().localToWorldMatrix();
    glm::vec4 c0(startColor.r, startColor.g, startColor.b, startColor.a);
    glm::vec4 c1(endColor.r, endColor.g, endColor.b, endColor.a);
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        BillboardParticle b;
        b.position = local ? Vector3(world * glm::vec4(p.position, 1.0f)) : p.position;
        // endSize is a factor reached at death: size 0.5 with endSize 3 is 1.0 at half life.
        b.size = p.size * (1.0f + (endSize - 1.0f) * t);
        b.color = glm::mix(c0, c1, t);
        b.rotation = p.rotation;
        if (lengthScale > 0.0f) {
            // The zero w leaves out the object's translation, which must not affect a velocity.
            Vector3 v = local ? Vector3(world * glm::vec4(p.velocity, 0.0f)) : p.velocity;
            b.stretch = v * lengthScale;
        }
        out.push_back(b);
    }
}

}  // namespace engine
