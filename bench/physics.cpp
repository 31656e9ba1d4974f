// Physics costs on a hunting-ground sized world: a height-field ground, 200 static boxes (rocks,
// trunks) and 50 animals, each a compound body of 5 shapes (body, head and three zones), walking
// in circles. Our ray queries are measured side by side with Bullet's own callbacks run on the
// very same Bullet world, so the figures show what our wrapper costs on top.
#include "engine/physics/Physics.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/TerrainCollider.hpp"
#include "engine/physics/detail/WorldImpl.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

using namespace engine;

namespace {

// Height points per side. 257 points enclose 256 cells, and 256 * 4 gives the 1024 units.
constexpr int kSamples = 257;
constexpr float kSpacing = 4.0f;  // 1024 x 1024 units
// Longer than the diagonal of the ground, about 1448 units, so no ray stops short over the terrain
// for lack of length.
constexpr float kRayLength = 2000.0f;
// Size of each prepared set of rays. The benchmarks cycle through a set, so making the rays costs
// nothing in the timed loops.
constexpr int kRays = 512;

// Hills of up to 12 units plus a ripple of up to 4. Both the bare world and the object world take
// their terrain and their placements from it, so the two grounds have the same shape.
float GroundHeight(float x, float z) {
    return 12.0f * std::sin(x * 0.011f) * std::cos(z * 0.013f) +
           4.0f * std::sin(x * 0.05f + z * 0.03f);
}

// The direction has unit length. The Bullet benchmarks rely on that when they compute the end
// point as origin + direction * kRayLength.
struct Ray {
    glm::vec3 origin, direction;
};

// An animal walking a circle of 6 units round its home, feet on the ground as its agent keeps
// them.
glm::vec3 OnGround(glm::vec3 home, float angle) {
    const float x = home.x + 6.0f * std::cos(angle), z = home.z + 6.0f * std::sin(angle);
    return {x, GroundHeight(x, z) + 1.0f, z};
}

// The values index the array in Ground(), so a new kind also needs a new slot there.
enum class Movers { Kinematic, KinematicTriggerZones, Dynamic };

// The ground on the bare physics world, without game objects. animals and homes run in parallel:
// homes[i] is the centre of the circle of animals[i].
struct HuntingGround {
    PhysicsWorld world;
    std::vector<BodyId> animals;
    std::vector<glm::vec3> homes;
    std::vector<Ray> rays;
    std::vector<Ray> aimed;  // from 20..300 units away at an animal, as through the scope
    Movers movers;
    // Total simulated time. It is never reset, so the animals walk on from one benchmark to the
    // next.
    float time = 0.0f;

    // Everything random comes from one generator with a fixed seed, so each kind of ground starts
    // with the same rocks, homes and rays. The draws are taken in sequence: an extra one for the
    // rocks would move every animal and ray after them.
    explicit HuntingGround(Movers kind) : movers(kind) {
        std::mt19937 rng(1234);
        // 40 to 984 on both axes, which keeps everything 40 units from the edge and leaves room
        // for the circles of 6 units.
        std::uniform_real_distribution<float> across(40.0f, kSpacing * (kSamples - 1) - 40.0f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);

        // Stored row by row, with rows along z and columns along x. Row 1, column 2 is index 257 +
        // 2 = 259 and holds the height at x = 8, z = 4.
        std::vector<float> heights(kSamples * kSamples);
        for (int r = 0; r < kSamples; ++r)
            for (int c = 0; c < kSamples; ++c)
                heights[r * kSamples + c] = GroundHeight(c * kSpacing, r * kSpacing);
        BodyDesc ground;
        ground.shapes = {
            {world.CreateHeightField(kSamples, kSamples, heights, kSpacing, kSpacing), {}}};
        world.CreateBody(ground);

        // One shape shared by all 200 rocks. The numbers are half sizes: the object version below
        // gives its boxes the full 3 x 2 x 3.
        const ShapeId rock = world.CreateBox({1.5f, 1.0f, 1.5f});
        for (int i = 0; i < 200; ++i) {
            BodyDesc d;
            d.shapes = {{rock, {}}};
            const float x = across(rng), z = across(rng);
            // The centre is 0.8 above the ground and the half height is 1, so a rock sinks 0.2
            // into the terrain at its centre.
            d.pose.position = {x, GroundHeight(x, z) + 0.8f, z};
            d.pose.rotation = glm::angleAxis(unit(rng) * 6.28f, glm::vec3(0, 1, 0));
            world.CreateBody(d);
        }

        // The three shapes are made once and reused by all 50 animals. The torso is again in half
        // sizes, 0.8 x 0.9 x 1.8 in full, with its long side along z.
        const ShapeId torso = world.CreateBox({0.4f, 0.45f, 0.9f});
        const ShapeId head = world.CreateSphere(0.25f);
        const ShapeId zone = world.CreateSphere(0.15f);
        for (int i = 0; i < 50; ++i) {
            BodyDesc d;
            d.type = kind == Movers::Dynamic ? BodyType::Dynamic : BodyType::Kinematic;
            d.mass = 80.0f;
            // Stops a dynamic animal from tipping over. Turning about the vertical axis stays
            // free.
            d.freeze = FreezeRotationX | FreezeRotationZ;
            // Set for the whole body, so in that kind the torso and head are triggers too, not
            // just the zones.
            d.isTrigger = kind == Movers::KinematicTriggerZones;
            // Offsets are from the body's origin, and +z is the front. The head sits ahead of and
            // above the torso, while the three zones lie wholly inside the torso box, so a ray
            // from outside meets the torso before any zone.
            d.shapes = {{torso, {}},
                        {head, {{0, 0.5f, 1.1f}}},
                        {zone, {{0, 0.1f, 0.5f}}},
                        {zone, {{0.15f, 0.2f, 0.2f}}},
                        {zone, {{-0.15f, 0.2f, 0.2f}}}};
            const float x = across(rng), z = across(rng);
            homes.push_back({x, GroundHeight(x, z) + 1.0f, z});
            // The body starts at the centre of its circle. For the kinematic kinds, the first
            // Advance() moves it out onto the circle.
            d.pose.position = homes.back();
            d.layer = 9;
            animals.push_back(world.CreateBody(d));
        }

        for (int i = 0; i < kRays; ++i) {
            const float x = across(rng), z = across(rng);
            // Yaw covers the full circle. Pitch runs from -0.105 to 0.045 radians, as (0 - 0.7) *
            // 0.15 and (1 - 0.7) * 0.15 show, so about seven rays in ten point slightly down. They
            // start 1.7 above the ground, near eye height.
            const float yaw = unit(rng) * 6.2832f, pitch = (unit(rng) - 0.7f) * 0.15f;
            rays.push_back({{x, GroundHeight(x, z) + 1.7f, z},
                            {std::cos(yaw) * std::cos(pitch), std::sin(pitch),
                             std::sin(yaw) * std::cos(pitch)}});
        }
        // Let dynamic animals settle on the ground before measuring.
        for (int i = 0; i < 100; ++i) Advance(0.02f);
        // Has to come after the 100 steps, because the targets are read from the current poses.
        // The 512 rays are dealt out in turn, so the first 12 animals get 11 rays each and the
        // others 10. The target lies 0.3 above the body's origin, still inside the torso.
        for (int i = 0; i < kRays; ++i) {
            const glm::vec3 target =
                world.GetPose(animals[i % animals.size()]).position + glm::vec3(0, 0.3f, 0);
            const float yaw = unit(rng) * 6.2832f, range = 20.0f + 280.0f * unit(rng);
            // The start is 1.5 above the target at the chosen distance, whatever the terrain
            // there, so a hill or a rock can stand in the way.
            const glm::vec3 from =
                target + glm::vec3(std::cos(yaw) * range, 1.5f, std::sin(yaw) * range);
            aimed.push_back({from, glm::normalize(target - from)});
        }
    }

    // Moves all the animals, then steps the world once. The angle grows by 0.3 radians a second,
    // which on a circle of 6 units is 1.8 units a second, and adding the index spreads the animals
    // round their circles. Movement and forces must be set before Step() to count in the same
    // step.
    void Advance(float dt) {
        time += dt;
        if (movers != Movers::Dynamic) {
            for (std::size_t i = 0; i < animals.size(); ++i) {
                const float a = time * 0.3f + static_cast<float>(i);
                const glm::vec3 at = OnGround(homes[i], a);
                // Turning by -a points the front, +z, along (-sin a, 0, cos a), the direction of
                // travel on the circle.
                world.MoveKinematic(animals[i], {at, glm::angleAxis(-a, glm::vec3(0, 1, 0))});
            }
        } else {
            for (std::size_t i = 0; i < animals.size(); ++i) {
                const float a = time * 0.3f + static_cast<float>(i);
                // Pushes along the same tangent instead of setting a pose: 200 on a mass of 80 is
                // an acceleration of 2.5 before friction. Nothing pulls a dynamic animal back to
                // its home.
                world.AddForce(animals[i], {-std::sin(a) * 200.0f, 0.0f, std::cos(a) * 200.0f});
            }
        }
        world.Step(dt);
    }
};

// Makes each kind of ground on first use and keeps it until the program ends. Callers fetch it
// before their timed loop, so building and settling are not measured, not even when the library
// runs a benchmark several times to find its iteration count.
HuntingGround& Ground(Movers kind) {
    static std::unique_ptr<HuntingGround> grounds[3];
    auto& g = grounds[static_cast<int>(kind)];
    if (!g) g = std::make_unique<HuntingGround>(kind);
    return *g;
}

// The Bullet world inside our wrapper, not a copy, so both sides query the same bodies in the same
// places.
btCollisionWorld& BulletOf(HuntingGround& g) {
    return g.world.impl().world;
}

// hit_rate is the share of rays that hit anything. Compare it with the Bullet version before
// comparing times, since a hit and a miss do not cost the same.
void BM_Raycast_Ours(benchmark::State& state) {
    HuntingGround& g = Ground(Movers::Kinematic);
    int i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = g.rays[i++ % kRays];
        auto hit = g.world.Raycast(r.origin, r.direction, kRayLength, -738197525);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_Raycast_Ours);

// Bullet takes two end points, so the conversion is part of the measured time. The callback keeps
// its default filter while our call passes a layer mask, so the two hit rates may differ.
void BM_Raycast_BulletClosest(benchmark::State& state) {
    HuntingGround& g = Ground(Movers::Kinematic);
    btCollisionWorld& world = BulletOf(g);
    int i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = g.rays[i++ % kRays];
        const btVector3 from = detail::ToBt(r.origin);
        const btVector3 to = detail::ToBt(r.origin + r.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_Raycast_BulletClosest);

// Rays aimed at where the animals stood when the world was made (most reach their bodies).
void BM_RaycastAimed_Ours(benchmark::State& state) {
    HuntingGround& g = Ground(Movers::Kinematic);
    int i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = g.aimed[i++ % kRays];
        auto hit = g.world.Raycast(r.origin, r.direction, kRayLength, -738197525);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_RaycastAimed_Ours);

// The same aimed rays as above through Bullet's closest-hit callback, so the pair compares the
// cost when many rays end on a compound body.
void BM_RaycastAimed_BulletClosest(benchmark::State& state) {
    HuntingGround& g = Ground(Movers::Kinematic);
    btCollisionWorld& world = BulletOf(g);
    int i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = g.aimed[i++ % kRays];
        const btVector3 from = detail::ToBt(r.origin);
        const btVector3 to = detail::ToBt(r.origin + r.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_RaycastAimed_BulletClosest);

void BM_RaycastAll_Ours(benchmark::State& state) {
    HuntingGround& g = Ground(Movers::Kinematic);
    // Kept outside the loop so that its storage can serve one ray after another.
    std::vector<PhysicsHit> hits;
    int i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Ray& r = g.rays[i++ % kRays];
        total += g.world.RaycastAll(r.origin, r.direction, kRayLength, ~LayerBit(2), true, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits_per_ray"] = static_cast<double>(total) / state.iterations();
}
BENCHMARK(BM_RaycastAll_Ours);

void BM_RaycastAll_BulletAllHits(benchmark::State& state) {
    HuntingGround& g = Ground(Movers::Kinematic);
    btCollisionWorld& world = BulletOf(g);
    int i = 0;
    std::size_t total = 0;
    for (auto _ : state) {
        const Ray& r = g.rays[i++ % kRays];
        const btVector3 from = detail::ToBt(r.origin);
        const btVector3 to = detail::ToBt(r.origin + r.direction * kRayLength);
        // A new callback for each ray, because it gathers hits in its own arrays and would
        // otherwise carry them over to the next ray.
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        total += cb.m_collisionObjects.size();
        benchmark::DoNotOptimize(cb.m_hitPointWorld.size());
    }
    state.counters["hits_per_ray"] = static_cast<double>(total) / state.iterations();
}
BENCHMARK(BM_RaycastAll_BulletAllHits);

// One iteration is a whole Advance(), so the time includes placing or pushing the 50 animals as
// well as the step. The Kinematic ground is the one the ray benchmarks use. They are registered
// earlier and so run before these steps move its animals on.
void StepBench(benchmark::State& state, Movers kind) {
    HuntingGround& g = Ground(kind);
    for (auto _ : state) g.Advance(0.02f);
}
void BM_Step_KinematicAnimals(benchmark::State& s) {
    StepBench(s, Movers::Kinematic);
}
void BM_Step_KinematicTriggerAnimals(benchmark::State& s) {
    StepBench(s, Movers::KinematicTriggerZones);
}
void BM_Step_DynamicAnimals(benchmark::State& s) {
    StepBench(s, Movers::Dynamic);
}
BENCHMARK(BM_Step_KinematicAnimals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_KinematicTriggerAnimals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_DynamicAnimals)->Unit(benchmark::kMicrosecond);

// The same hunting ground built from game objects: what game code pays through the Physics
// facade, which first brings the world up to date with every transform.
struct ObjectGround {
    // Declared first, so it exists before the constructor creates objects in it and is destroyed
    // last. The transforms below belong to its game objects.
    Engine engine;
    std::vector<Transform*> animals;
    std::vector<Vector3> homes;
    std::vector<Ray> rays;
    float time = 0.0f;

    // Uses the same seed but not the same sequence: a rock takes two draws here and three in
    // HuntingGround, where it is also turned. From the second rock on the placements differ, so
    // compare the figures as averages and not ray by ray.
    ObjectGround() {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> across(40.0f, kSpacing * (kSamples - 1) - 40.0f);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto* terrain = engine.CreateGameObject("Terrain")->AddComponent<TerrainCollider>();
        terrain->sizeX = terrain->sizeZ = kSpacing * (kSamples - 1);
        // TerrainCollider is given cells here, 256, where CreateHeightField takes points, 257.
        terrain->resolutionX = terrain->resolutionZ = kSamples - 1;
        terrain->SetHeights(GroundHeight);
        for (int i = 0; i < 200; ++i) {
            GameObject* rock = engine.CreateGameObject("Rock");
            const float x = across(rng), z = across(rng);
            rock->transform().SetPosition({x, GroundHeight(x, z) + 0.8f, z});
            rock->AddComponent<BoxCollider>()->size = {3, 2, 3};
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* deer = engine.CreateGameObject("Deer");
            const float x = across(rng), z = across(rng);
            homes.push_back({x, GroundHeight(x, z) + 1.0f, z});
            deer->transform().SetPosition(homes.back());
            // Only the root of a deer gets a Rigidbody. The zones are child objects with just a
            // collider, so they follow the deer's transform.
            deer->AddComponent<Rigidbody>()->isKinematic = true;
            deer->AddComponent<BoxCollider>()->size = {0.8f, 0.9f, 1.8f};
            // The head and the three zones. With the box on the root that makes five shapes, as in
            // HuntingGround, though here all four spheres have a radius of 0.2.
            const Vector3 parts[] = {
                {0, 0.5f, 1.1f}, {0, 0.1f, 0.5f}, {0.15f, 0.2f, 0.2f}, {-0.15f, 0.2f, 0.2f}};
            for (Vector3 at : parts) {
                GameObject* zone = engine.CreateGameObject("Zone", &deer->transform());
                zone->transform().SetLocalPosition(at);
                zone->AddComponent<SphereCollider>()->radius = 0.2f;
            }
            animals.push_back(&deer->transform());
        }
        for (int i = 0; i < kRays; ++i) {
            const float x = across(rng), z = across(rng);
            const float yaw = unit(rng) * 6.2832f, pitch = (unit(rng) - 0.7f) * 0.15f;
            rays.push_back({{x, GroundHeight(x, z) + 1.7f, z},
                            {std::cos(yaw) * std::cos(pitch), std::sin(pitch),
                             std::sin(yaw) * std::cos(pitch)}});
        }
        // Runs two frames before anything is measured, so the start of the new objects is not
        // charged to the first benchmark.
        engine.RunFrames(2, Time::fixedDeltaTime);
    }
    // Follows the same circle as the kinematic branch of Advance() but writes only the transforms.
    // The physics world learns of the new poses later, in the step or query that follows.
    void Walk() {
        time += Time::fixedDeltaTime;
        for (std::size_t i = 0; i < animals.size(); ++i) {
            const float a = time * 0.3f + static_cast<float>(i);
            animals[i]->SetPositionAndRotation(OnGround(homes[i], a),
                                               glm::angleAxis(-a, Vector3(0, 1, 0)));
        }
    }
};

ObjectGround& Objects() {
    static auto* g = new ObjectGround();  // lives to the end: the engine is a singleton
    return *g;
}

// Same ray length and mask as BM_Raycast_Ours. Nothing moves between the rays, so the extra time
// over that benchmark is the facade's own work with no changed transforms to bring over.
void BM_Facade_Raycast(benchmark::State& state) {
    ObjectGround& g = Objects();
    int i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Ray& r = g.rays[i++ % kRays];
        hits += Physics::Raycast(r.origin, r.direction, hit, kRayLength, -738197525);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / state.iterations();
}
BENCHMARK(BM_Facade_Raycast);

void BM_Facade_RaycastAll(benchmark::State& state) {
    ObjectGround& g = Objects();
    int i = 0;
    for (auto _ : state) {
        const Ray& r = g.rays[i++ % kRays];
        // The hits come back in a new container for each ray, while BM_RaycastAll_Ours passes one
        // in for reuse.
        auto all = Physics::RaycastAll(r.origin, r.direction, kRayLength);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_Facade_RaycastAll);

// One fixed step of the object world with every animal walked by game code first.
void BM_Facade_StepWalkingAnimals(benchmark::State& state) {
    ObjectGround& g = Objects();
    // Fetched after Objects(), which creates the engine on first use.
    PhysicsSystem& physics = *PhysicsSystem::Current();
    for (auto _ : state) {
        // The order is that of a game step: the transforms change first, the step then takes them
        // in, and OnAfterFixedStep() closes it. Calling the physics system directly keeps the rest
        // of the engine's frame out of the figure.
        g.Walk();
        physics.OnFixedStep(Time::fixedDeltaTime);
        physics.OnAfterFixedStep();
    }
}
BENCHMARK(BM_Facade_StepWalkingAnimals)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
