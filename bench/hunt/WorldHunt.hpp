/*
 * Runs the same Field logic with no engine around it, doing the frame loop's part by hand. The
 * constructor creates the bodies and gives each a pointer to its own tag; Frame works out how many
 * physics steps are due, runs them, and then takes the scope readout. Field calls back into
 * Closest and All, which read the tags to say what was struck. The Field is held by reference and
 * must outlive this object.
 */
#pragma once
// The hunt-frame workload written directly on PhysicsWorld: one body per ground, obstacle and
// animal (five child shapes), a body's user pointer naming what it is.
#include <chrono>
#include <vector>

#include "bench/hunt/HuntField.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace hunt {

class WorldHunt {
  public:
    explicit WorldHunt(Field& field) : field_(field) {
        using engine::BodyDesc;
        using engine::BodyType;
        // One entry per body, 1 + 200 + 50 = 251 for the default field. A further body needs a
        // larger sum here, since a reallocation would leave every earlier user pointer dangling.
        tags_.reserve(1 + field.obstacles.size() + field.animals.size());
        BodyDesc ground;
        ground.shapes = {{world_.CreateBox({1000.0f, 1.0f, 1000.0f}), {}}};
        ground.pose.position = {0.0f, -1.0f, 0.0f};
        ground.user = Tag(Kind::Ground, -1);
        world_.CreateBody(ground);
        // Half extents, matching the 2 x 6 x 2 box of ObjectHunt. All the obstacles share this one
        // shape.
        const engine::ShapeId rock = world_.CreateBox({1.0f, 3.0f, 1.0f});
        for (const glm::dvec3& at : field.obstacles) {
            BodyDesc d;
            d.shapes = {{rock, {}}};
            d.pose.position = glm::vec3(at);
            d.user = Tag(Kind::Obstacle, -1);
            world_.CreateBody(d);
        }
        std::vector<engine::ShapeId> shapes;
        for (const AnimalShape& s : kAnimalShapes)
            shapes.push_back(s.box ? world_.CreateBox(s.size) : world_.CreateSphere(s.size.x));
        for (std::size_t i = 0; i < field.animals.size(); ++i) {
            BodyDesc d;
            d.type = BodyType::Kinematic;
            // Shapes are added in table order, because ToHit reads the child index as the animal's
            // shape number.
            for (int s = 0; s < 5; ++s)
                d.shapes.push_back({shapes[static_cast<std::size_t>(s)],
                                    {kAnimalShapes[s].centre, glm::quat(1, 0, 0, 0)}});
            d.pose = {field.animals[i].Position(), field.animals[i].Rotation()};
            d.user = Tag(Kind::Animal, static_cast<int>(i));
            animals_.push_back(world_.CreateBody(d));
        }
    }

    // Runs `frames` render frames; returns the wall-clock seconds of the frame loop.
    double Run(int frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 1; k <= frames; ++k) Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The next render frame with its physics steps.
    void Frame() {
        const int k = ++frame_;
        // Five steps fall in every six frames, 50 a second at 60 frames: frame 1 has 5/6 - 0 = 0,
        // frame 2 has 10/6 - 5/6 = 1, and frame 7 has none again.
        for (int s = Field::StepsInFrame(k); s > 0; --s) {
            field_.BulletStep(*this);
            field_.MoveAnimals([this](std::size_t i, const Animal& a) {
                world_.MoveKinematic(animals_[i], {a.Position(), a.Rotation()});
            });
            // Stepping comes last, so the next BulletStep queries the world with these moves
            // behind it.
            world_.Step(kPhysicsStep);
        }
        field_.Scope(*this, k);
    }

    // --- The queries Field asks for.
    Hit Closest(glm::vec3 from, glm::vec3 dir, float length) {
        const auto h = world_.Raycast(from, dir, length, kQueryMask, true);
        return h ? ToHit(*h) : Hit{};
    }
    void All(glm::vec3 from, glm::vec3 dir, float length, std::vector<Hit>& out) {
        world_.RaycastAll(from, dir, length, kQueryMask, true, buffer_);
        nearest_.Clear();
        // Each body has its own tag, so the user pointer serves as the key that merges an animal's
        // five shapes into one hit.
        for (const engine::PhysicsHit& h : buffer_) nearest_.Add(h.user, ToHit(h));
        nearest_.Finish(out);
    }

  private:
    struct BodyTag {
        Kind kind;
        int animal;
    };
    void* Tag(Kind kind, int animal) {
        tags_.push_back({kind, animal});
        return &tags_.back();
    }
    static Hit ToHit(const engine::PhysicsHit& h) {
        const auto* tag = static_cast<const BodyTag*>(h.user);
        Hit hit;
        hit.kind = tag->kind;
        hit.animal = tag->animal;
        // Ground and obstacles report -1, as their tags in ObjectHunt do, though their only shape
        // is a child too.
        hit.shape = tag->kind == Kind::Animal ? h.child : -1;
        hit.distance = h.distance;
        return hit;
    }

    Field& field_;
    engine::PhysicsWorld world_;
    std::vector<BodyTag> tags_;  // reserved up front: bodies point into it
    std::vector<engine::BodyId> animals_;
    std::vector<engine::PhysicsHit> buffer_;
    NearestPerBody nearest_;
    int frame_ = 0;
};

}  // namespace hunt
