#pragma once
// A simple CPU particle system: muzzle glow, impact puffs, snow, rain and sand. Particles are
// born from a shape (cone or box emitting along the object's forward axis, sphere outward),
// fly with gravity and a constant force, and change size and colour over their life. They are
// drawn as camera-facing billboards with the system's material (Particle shader; none gives
// soft dots). Time is game time: bullet time slows them too.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderFields.hpp"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

enum class ParticleShape { Cone, Sphere, Box };
enum class SimulationSpace { Local, World };

class ParticleSystem : public Behaviour {
  public:
    ~ParticleSystem() override;

    bool playOnAwake = true;
    bool loop = true;
    bool prewarm = false;  // a looping system starts as if it had run a full cycle
    float duration = 5.0f;
    float startLifetime = 2.0f;
    float startSpeed = 5.0f;
    float startSize = 0.5f;
    float lifetimeVariation = 0.0f;  // each is +/- this fraction, at random
    float speedVariation = 0.0f;
    float sizeVariation = 0.0f;
    float endSize = 1.0f;  // size at death, as a multiple of the start size
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float gravityModifier = 0.0f;  // multiples of 9.81 down
    Vector3 force{0.0f};           // constant acceleration in world space (wind)
    float rotationSpeed = 0.0f;    // radians per second, random direction
    float lengthScale = 0.0f;      // > 0: streaks along the velocity, this many seconds of travel
    float emissionRate = 10.0f;    // particles per second while playing
    int burstCount = 0;            // emitted at once on Play
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // cone half angle, degrees
    float shapeRadius = 1.0f;  // cone base and sphere radius
    Vector3 shapeBox{1.0f, 1.0f, 1.0f};
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::shared_ptr<Material> material;

    void Play();
    // Stops emitting; particles already out live their life.
    void Stop();
    void Clear();
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return int(particles_.size()); }
    // Advances the simulation (Update calls it with the frame's game time).
    void Simulate(float dt);
    // World space billboards for drawing.
    void Billboards(std::vector<BillboardParticle>& out) const;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<ParticleSystem*>& Enabled();
    static void Reflect(TypeBuilder<ParticleSystem>& t);

  private:
    struct Particle {
        Vector3 position;  // world or local, as simulationSpace says
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float spin;
    };
    float Vary(float value, float variation);
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::minstd_rand rng_;
};

}  // namespace engine
