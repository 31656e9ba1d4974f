/*
 * Builds the field's world inside an engine, then lets the engine's frame loop drive the shared
 * Field logic. ObjectHunt creates the objects, records in a map what each collider stands for, and
 * hands the map and the Field to a single director component. The director passes itself to Field
 * as the source of queries and turns raycast results back into Hits through that map. The Field is
 * changed by every frame and held only by pointer, so it has to outlive the ObjectHunt.
 */
#pragma once
// The hunt-frame workload written on game objects, as game code would: a collider per object
// (the animals' five on child objects under a kinematic Rigidbody), one Behaviour that flies the
// bullet and walks the animals in FixedUpdate and reads the scope in Update, and the queries
// through Physics::Raycast and Physics::RaycastNonAlloc.
#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/hunt/HuntField.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace hunt {

// What each collider stands for, found from a hit.
using ColliderTags = std::unordered_map<const engine::Collider*, Hit>;

// Supplies the Closest and All that Field's templates call. The pointers are used without a check,
// so ObjectHunt sets them before the first frame runs.
class HuntDirector : public engine::Behaviour {
  public:
    Field* field = nullptr;
    const ColliderTags* tags = nullptr;
    std::vector<engine::Transform*> animals;
    // Raised before use, so the first Scope call gets k = 1, the same numbering as in WorldHunt.
    int frame = 0;

    void FixedUpdate() override {
        // The bullet goes first, so its rays meet the animals where the previous step left them.
        // WorldHunt keeps the same order; swapping it in one of them would make their counts
        // differ.
        field->BulletStep(*this);
        field->MoveAnimals([this](std::size_t i, const Animal& a) {
            animals[i]->SetPositionAndRotation(a.Position(), a.Rotation());
        });
    }
    void Update() override { field->Scope(*this, ++frame); }

    Hit Closest(glm::vec3 from, glm::vec3 dir, float length) {
        engine::RaycastHit hit;
        // An empty Hit has Kind::Nothing, which Field takes as a miss and leaves out of the hit
        // counts.
        if (!engine::Physics::Raycast(from, dir, hit, length, kQueryMask)) return {};
        return Tagged(hit);
    }
    void All(glm::vec3 from, glm::vec3 dir, float length, std::vector<Hit>& out) {
        engine::Physics::RaycastNonAlloc(from, dir, buffer_, length, kQueryMask);
        nearest_.Clear();
        for (const engine::RaycastHit& h : buffer_) {
            // One hit per body: an animal's colliders share its rigidbody's transform.
            nearest_.Add(h.transform.get(), Tagged(h));
        }
        // A ray that enters an animal's body at 40 and its heart at 40.8 leaves one entry, the
        // body at 40. Finish appends and counts what is already in `out` towards the cap, so it
        // relies on Field having cleared it.
        nearest_.Finish(out);
    }

    static void Reflect(engine::TypeBuilder<HuntDirector>&) {}

  private:
    Hit Tagged(const engine::RaycastHit& h) const {
        auto it = tags->find(h.collider.get());
        if (it == tags->end()) return {};
        // Copies the collider's fixed description; only the distance belongs to this ray.
        Hit hit = it->second;
        hit.distance = h.distance;
        return hit;
    }
    std::vector<engine::RaycastHit> buffer_;
    NearestPerBody nearest_;
};

class ObjectHunt {
  public:
    explicit ObjectHunt(Field& field) {
        using namespace engine;
        PhysicsSystem::Ensure();
        auto tag = [this](Collider* c, Kind kind, int animal, int shape) {
            Hit h;
            h.kind = kind;
            h.animal = animal;
            h.shape = shape;
            tags_[c] = h;
        };
        GameObject* ground = engine_.CreateGameObject("Ground");
        ground->transform().SetPosition({0.0f, -1.0f, 0.0f});
        auto* groundBox = ground->AddComponent<BoxCollider>();
        // Full edge lengths, where WorldHunt gives halves. Centred at y = -1, the top lies at y =
        // 0. The scope's ray, 0.1 degrees down from 1.7, comes down about 974 away, still inside
        // the 1,000 on each side.
        groundBox->size = {2000.0f, 2.0f, 2000.0f};
        tag(groundBox, Kind::Ground, -1, -1);
        for (const glm::dvec3& at : field.obstacles) {
            GameObject* rock = engine_.CreateGameObject("Rock");
            rock->transform().SetPosition(glm::vec3(at));
            auto* box = rock->AddComponent<BoxCollider>();
            box->size = {2.0f, 6.0f, 2.0f};
            tag(box, Kind::Obstacle, -1, -1);
        }
        GameObject* hunter = engine_.CreateGameObject("Hunter");
        director_ = hunter->AddComponent<HuntDirector>();
        director_->field = &field;
        director_->tags = &tags_;
        // Same order as kAnimalShapes, whose index s becomes the shape number that Field counts
        // by.
        const char* const parts[] = {"Body", "Head", "Brain", "Heart", "Lungs"};
        for (std::size_t i = 0; i < field.animals.size(); ++i) {
            const Animal& a = field.animals[i];
            GameObject* animal = engine_.CreateGameObject("Animal " + std::to_string(i));
            animal->transform().SetPositionAndRotation(a.Position(), a.Rotation());
            animal->AddComponent<Rigidbody>()->isKinematic = true;
            for (int s = 0; s < 5; ++s) {
                const AnimalShape& shape = kAnimalShapes[s];
                GameObject* part = engine_.CreateGameObject(parts[s], &animal->transform());
                part->transform().SetLocalPosition(shape.centre);
                Collider* c = nullptr;
                if (shape.box) {
                    auto* box = part->AddComponent<BoxCollider>();
                    // The table holds half extents, so the body's 1.0, 0.6, 0.4 become 2.0, 1.2,
                    // 0.8. A sphere's radius is taken as it is.
                    box->size = shape.size * 2.0f;
                    c = box;
                } else {
                    auto* ball = part->AddComponent<SphereCollider>();
                    ball->radius = shape.size.x;
                    c = ball;
                }
                tag(c, Kind::Animal, static_cast<int>(i), s);
            }
            // MoveAnimals passes an index into field.animals, so this list has to keep the same
            // order.
            director_->animals.push_back(&animal->transform());
        }
        Physics::SyncTransforms();  // building the world is not part of the run
    }

    // Runs `frames` render frames; returns the wall-clock seconds of the frame loop.
    double Run(int frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 1; k <= frames; ++k) Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    void Frame() { engine_.Frame(kFrameStep); }

    engine::PhysicsWorld& world() { return engine::PhysicsSystem::Current()->world(); }

  private:
    engine::Engine engine_;
    ColliderTags tags_;
    HuntDirector* director_ = nullptr;
};

}  // namespace hunt
