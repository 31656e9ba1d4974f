#pragma once
// The "hunt-frame" workload's own logic, shared by its two implementations (on game objects and
// directly on the physics world): the random streams, the field's layout, the wandering animals,
// the bullet with its six queries a step and the scope's two queries a frame, and the counts.
// Nothing here depends on physics results except the bullet's retirement, which the query side
// answers. An implementation supplies the queries and places the animals' bodies.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hunt {

constexpr int kFrames = 20000;
constexpr double kFrameStep = 1.0 / 60.0;
constexpr float kPhysicsStep = 0.02f;
constexpr int kObstacles = 200;
constexpr int kAnimals = 50;
constexpr double kAnimalStep = 0.06;  // 3 per second at 50 steps a second
constexpr double kArriveRadius = 1.0;
constexpr double kBulletStep = 15.8;
constexpr int kBulletLifetime = 150;
constexpr float kLongRay = 2000.0f;
constexpr int kAllHitsCap = 16;
constexpr std::int32_t kQueryMask = 0x69FFFFF5;  // all but layers 2, 4, 26, 27, 29 (1-based)
inline const glm::dvec3 kEye{0.0, 1.7, 0.0};

// xorshift32 (13, 17, 5).
struct Stream {
    std::uint32_t s;
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double Draw() { return Next() / 4294967296.0; }
    double Span(double lo, double hi) { return lo + (hi - lo) * Draw(); }
};

// The shapes of an animal, in child order: half extents (box) or radius (x), local centre.
struct AnimalShape {
    bool box;
    glm::vec3 size;
    glm::vec3 centre;
};
inline const AnimalShape kAnimalShapes[5] = {
    {true, {1.0f, 0.6f, 0.4f}, {0.0f, 1.0f, 0.0f}},  // body
    {false, {0.30f, 0, 0}, {1.25f, 1.45f, 0.0f}},    // head
    {false, {0.12f, 0, 0}, {1.30f, 1.50f, 0.0f}},    // brain
    {false, {0.15f, 0, 0}, {0.60f, 0.75f, 0.0f}},    // heart
    {false, {0.25f, 0, 0}, {0.45f, 1.15f, 0.0f}},    // lungs
};

enum class Kind { Nothing, Ground, Obstacle, Animal };

// What a query struck: the kind of body, and for animals which one and which shape.
struct Hit {
    Kind kind = Kind::Nothing;
    int animal = -1;
    int shape = -1;
    float distance = 0.0f;
};

struct Animal {
    double x, z, wx, wz;
    double fx = 1.0, fz = 0.0;
    // Local +X along (fx, fz), +Y up: a turn about Y.
    glm::quat Rotation() const {
        return glm::angleAxis(static_cast<float>(std::atan2(-fz, fx)), glm::vec3(0, 1, 0));
    }
    glm::vec3 Position() const { return {static_cast<float>(x), 0.0f, static_cast<float>(z)}; }
};

struct Counts {
    long steps = 0, closest = 0, allQueries = 0, rays = 0, hits = 0, waypoints = 0;
    long allBodies = 0, capped = 0, scopeMisses = 0;
    long byKind[4] = {0, 0, 0, 0};
    long byShape[5] = {0, 0, 0, 0, 0};
    long fired = 0, impacts[4] = {0, 0, 0, 0}, timeouts = 0;
    long scopeAllCasts = 0, bulletAllCasts = 0;
};

class Field {
  public:
    explicit Field(int animals = kAnimals) : world_{0x2545F491u}, bullets_{0x9E3779B9u} {
        for (int i = 0; i < kObstacles; ++i) {
            const double x = world_.Span(-500, 500), z = world_.Span(-500, 500);
            obstacles.push_back({x, 3.0, z});
        }
        for (int i = 0; i < animals; ++i) {
            Animal a;
            a.x = world_.Span(-300, 300);
            a.z = world_.Span(-300, 300);
            a.wx = world_.Span(-300, 300);
            a.wz = world_.Span(-300, 300);
            Face(a);
            this->animals.push_back(a);
        }
    }

    std::vector<glm::dvec3> obstacles;  // centres
    std::vector<Animal> animals;
    Counts counts;

    // The bullet's part of a physics step, against the world as it stood after the last step.
    template <typename Queries>
    void BulletStep(Queries& q) {
        ++counts.steps;
        if (!inFlight_) {
            const int n = static_cast<int>(animals.size());
            const int i = static_cast<int>(bullets_.Draw() * n);
            const Animal& a = animals[static_cast<std::size_t>(i)];
            dir_ = glm::normalize(glm::dvec3(a.x, 1.0, a.z) - kEye);
            pos_ = kEye;
            age_ = 0;
            inFlight_ = true;
            ++counts.fired;
        }
        const glm::dvec3 old = pos_;
        pos_ = old + dir_ * kBulletStep;
        const glm::vec3 d(dir_);
        const Hit impact = Closest(q, glm::vec3(old), d, static_cast<float>(kBulletStep));
        Closest(q, glm::vec3(pos_), d, kLongRay);
        Closest(q, glm::vec3(pos_), d, 30.0f);
        Closest(q, glm::vec3(pos_), d, 10.0f);
        Closest(q, glm::vec3(pos_), d, 1.0f);
        counts.bulletAllCasts += All(q, glm::vec3(pos_), d, kLongRay);
        ++age_;
        if (impact.kind != Kind::Nothing) {
            ++counts.impacts[static_cast<int>(impact.kind)];
            inFlight_ = false;
        } else if (age_ >= kBulletLifetime) {
            ++counts.timeouts;
            inFlight_ = false;
        }
    }

    // The animals' part of a physics step; `place(i, animal)` puts body i where the animal is.
    template <typename Place>
    void MoveAnimals(Place&& place) {
        for (std::size_t i = 0; i < animals.size(); ++i) {
            Animal& a = animals[i];
            double dx = a.wx - a.x, dz = a.wz - a.z, d = std::sqrt(dx * dx + dz * dz);
            if (d < kArriveRadius) {
                a.wx = world_.Span(-300, 300);
                a.wz = world_.Span(-300, 300);
                ++counts.waypoints;
                dx = a.wx - a.x;
                dz = a.wz - a.z;
                d = std::sqrt(dx * dx + dz * dz);
                a.fx = dx / d;
                a.fz = dz / d;
            }
            if (d > 0) {
                a.x += dx / d * kAnimalStep;
                a.z += dz / d * kAnimalStep;
            }
            place(i, a);
        }
    }

    // The scope readout of render frame k (1-based).
    template <typename Queries>
    void Scope(Queries& q, int k) {
        const double yaw = glm::radians(0.5 * k), pitch = glm::radians(-0.1);
        const glm::vec3 dir(glm::dvec3(std::cos(pitch) * std::cos(yaw), std::sin(pitch),
                                       std::cos(pitch) * std::sin(yaw)));
        if (Closest(q, glm::vec3(kEye), dir, kLongRay).kind == Kind::Nothing) ++counts.scopeMisses;
        counts.scopeAllCasts += All(q, glm::vec3(kEye), dir, kLongRay);
    }

    // Physics steps that run in render frame k (1-based): 0, 1, 1, 1, 1, 1, ...
    static int StepsInFrame(int k) { return (5 * k) / 6 - (5 * (k - 1)) / 6; }

    std::uint32_t worldState() const { return world_.s; }
    double Checksum() const {
        double sum = 0.0;
        for (const Animal& a : animals) sum += a.x + a.z;
        return sum;
    }

    // The page's summary line and the counts behind it.
    void Print(const char* name, int frames, double wallSeconds) const {
        const Counts& c = counts;
        std::printf(
            "%s: frames=%d physics_steps=%ld rays=%ld hits=%ld wall_s=%.3f "
            "frames_per_s=%.1f\n",
            name, frames, c.steps, c.rays, c.hits, wallSeconds, frames / wallSeconds);
        std::printf(
            "%s: closest_rays=%ld all_hits_queries=%ld waypoints=%ld world_state=%u "
            "checksum=%.6f\n",
            name, c.closest, c.allQueries, c.waypoints, worldState(), Checksum());
        std::printf(
            "%s: hits ground=%ld obstacles=%ld animals=%ld; all-hits bodies=%ld capped=%ld "
            "(scope casts %ld, bullet casts %ld); scope misses=%ld\n",
            name, c.byKind[1], c.byKind[2], c.byKind[3], c.allBodies, c.capped, c.scopeAllCasts,
            c.bulletAllCasts, c.scopeMisses);
        std::printf("%s: animal hits by shape body=%ld head=%ld brain=%ld heart=%ld lungs=%ld\n",
                    name, c.byShape[0], c.byShape[1], c.byShape[2], c.byShape[3], c.byShape[4]);
        std::printf(
            "%s: bullets fired=%ld impacts ground=%ld obstacle=%ld animal=%ld "
            "timeouts=%ld in_flight=%d\n",
            name, c.fired, c.impacts[1], c.impacts[2], c.impacts[3], c.timeouts, inFlight_ ? 1 : 0);
    }

  private:
    static void Face(Animal& a) {
        const double dx = a.wx - a.x, dz = a.wz - a.z, d = std::sqrt(dx * dx + dz * dz);
        if (d > 0) {
            a.fx = dx / d;
            a.fz = dz / d;
        }
    }
    void Count(const Hit& h) {
        ++counts.hits;
        ++counts.byKind[static_cast<int>(h.kind)];
        if (h.kind == Kind::Animal && h.shape >= 0 && h.shape < 5) ++counts.byShape[h.shape];
    }
    template <typename Queries>
    Hit Closest(Queries& q, glm::vec3 from, glm::vec3 dir, float length) {
        ++counts.closest;
        ++counts.rays;
        const Hit h = q.Closest(from, dir, length);
        if (h.kind != Kind::Nothing) Count(h);
        return h;
    }
    // One hit per body, nearest first, at most the cap; returns the casts it stands for.
    template <typename Queries>
    long All(Queries& q, glm::vec3 from, glm::vec3 dir, float length) {
        ++counts.allQueries;
        all_.clear();
        q.All(from, dir, length, all_);
        const long h = static_cast<long>(all_.size());
        for (const Hit& hit : all_) Count(hit);
        counts.allBodies += h;
        if (h >= kAllHitsCap) ++counts.capped;
        const long casts = h + 1 < kAllHitsCap ? h + 1 : kAllHitsCap;
        counts.rays += casts;
        return casts;
    }

    Stream world_, bullets_;
    glm::dvec3 pos_{0.0}, dir_{1.0, 0.0, 0.0};
    int age_ = 0;
    bool inFlight_ = false;
    std::vector<Hit> all_;
};

// Keeps, of a query's hits, the nearest per body (bodies told apart by `key`), nearest first and
// at most the cap.
struct NearestPerBody {
    struct Entry {
        const void* key;
        Hit hit;
    };
    std::vector<Entry> entries;
    void Clear() { entries.clear(); }
    void Add(const void* key, const Hit& hit) {
        for (Entry& e : entries)
            if (e.key == key) {
                if (hit.distance < e.hit.distance) e.hit = hit;
                return;
            }
        entries.push_back({key, hit});
    }
    void Finish(std::vector<Hit>& out) {
        // Few entries: insertion sort by distance.
        for (std::size_t i = 1; i < entries.size(); ++i)
            for (std::size_t j = i; j > 0 && entries[j].hit.distance < entries[j - 1].hit.distance;
                 --j)
                std::swap(entries[j], entries[j - 1]);
        for (const Entry& e : entries) {
            if (static_cast<int>(out.size()) == kAllHitsCap) break;
            out.push_back(e.hit);
        }
    }
};

}  // namespace hunt
