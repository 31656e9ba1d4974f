// Physics through game objects: small scenes built in code, run by the engine's frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/TerrainCollider.hpp"

namespace physicstest {

// Notes every trigger entry its object receives.
class TriggerLog : public engine::Behaviour {
  public:
    std::vector<std::string> entered;
    void OnTriggerEnter(engine::Collider& other) override {
        // Keeps a copy of the name, and an object that enters twice is listed twice, so the size
        // of the list counts entries.
        entered.push_back(other.gameObject().name);
    }
};

}  // namespace physicstest

LONGSHOT_COMPONENT(physicstest::TriggerLog, engine::Behaviour)

using namespace engine;
using physicstest::TriggerLog;

namespace {

constexpr Vector3 kForward{0, 0, 1};

class PhysicsScene : public ::testing::Test {
  protected:
    // The test framework builds a new fixture for each test, so objects do not carry over. Static
    // settings such as Physics::SetGravity are not part of it, so tests that change them have to
    // put them back.
    Engine engine_;

    // The position is in world space even when a parent is given: a head placed at y = 2 under a
    // deer at y = 1 ends up with a local offset of 1.
    GameObject* Make(const std::string& name, Vector3 at, Transform* parent = nullptr) {
        GameObject* go = engine_.CreateGameObject(name, parent);
        go->transform().SetPosition(at);
        return go;
    }
    GameObject* Wall(const std::string& name, Vector3 at, Vector3 size = Vector3(1.0f)) {
        GameObject* go = Make(name, at);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }
    // Frame time equals the fixed step, so one frame runs one physics step and n can be read as a
    // number of steps.
    void Frames(int n) { engine_.RunFrames(n, Time::fixedDeltaTime); }
};

}  // namespace

TEST_F(PhysicsScene, RaycastNamesTheColliderAndItsTransform) {
    GameObject* rock = Wall("Rock", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 2000.0f));
    EXPECT_EQ(hit.collider.get(), rock->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform.get(), &rock->transform());
    EXPECT_FALSE(hit.rigidbody);
    // The rock is a unit cube centred at z = 10, so its near face is at 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The overloads a game reaches for.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward));
    // Five units end short of that face.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 5.0f));
    // A type local to this test that the engine cannot know, so the overloads have to accept
    // whatever has an origin and a direction.
    struct Ray {
        Vector3 origin, direction;
    } ray{{0, 0, 0}, kForward};
    EXPECT_TRUE(Physics::Raycast(ray, hit, 100.0f));
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u);
}

TEST_F(PhysicsScene, LayerOfTheObjectDecidesWhichMasksSeeIt) {
    GameObject* rock = Wall("Rock", {0, 0, 10});
    rock->layer = LayerMask::kIgnoreRaycast;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward));  // the default mask skips layer 2
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 100.0f, Physics::AllLayers));
    // In two's complement -738197525 is 0xD3FFFFEB, all bits set except 2, 4, 26, 27 and 29. Those
    // are the layers looped over here, so the rock must be missed on each of them.
    for (int layer : {2, 4, 26, 27, 29}) {
        rock->layer = layer;
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 2000.0f, -738197525)) << layer;
    }
    // Bit 9 is set both in this mask and in the default one, so the rock is seen again without a
    // physics step in between.
    rock->layer = 9;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 2000.0f, -738197525));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward));
}

TEST_F(PhysicsScene, CollidersUnderOneRigidbodyAreOneBodyAndHitsNameEachCollider) {
    GameObject* deer = Make("Deer", {0, 1, 10});
    // Kinematic, so gravity does not move the animal and the distances below stay exact.
    deer->AddComponent<Rigidbody>()->isKinematic = true;
    deer->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    GameObject* head = Make("Head", {0, 2, 10}, &deer->transform());
    head->tag = "Head";
    head->AddComponent<SphereCollider>()->radius = 0.2f;
    // Sits at the centre of the head with half its radius, so it is wholly enclosed. The nearest
    // hit is the head's surface at 10 - 0.2 = 9.8, while the brain's begins at 9.9.
    GameObject* brain = Make("Brain Prefeb", {0, 2, 10}, &head->transform());
    brain->tag = "Brain";
    brain->AddComponent<SphereCollider>()->radius = 0.1f;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Deer");
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Head");
    EXPECT_NEAR(hit.distance, 9.8f, 0.01f);
    EXPECT_EQ(hit.rigidbody.get(), deer->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform.get(), &deer->transform());  // the rigidbody's transform

    // Along the ray the head sphere and the brain inside it are both listed, once each.
    auto all = Physics::RaycastAll({0, 2, 0}, kForward, 2000.0f);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.collider->gameObject().name);
    // Sorted first so that the comparison does not depend on the order in which RaycastAll lists
    // its hits.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Brain Prefeb", "Head"}));

    // A bone that moves under the root takes its collider along, seen at once.
    head->transform().SetLocalPosition({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast({0, 4, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Head");
    deer->transform().SetPosition({5, 1, 10});
    ASSERT_TRUE(Physics::Raycast({5, 4, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Head");
    // The head's former place has to be empty. Finding it there as well would mean the old pose
    // was still being used.
    EXPECT_FALSE(Physics::Raycast({0, 4, 0}, kForward, 100.0f));
}

TEST_F(PhysicsScene, StaticCollidersFollowTheirTransformsAndScale) {
    GameObject* rock = Wall("Rock", {0, 0, 10});
    rock->transform().SetPosition({3, 0, 10});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100.0f));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, kForward, 100.0f));
    // Scaled by 4, the unit cube reaches 2 from its centre, which brings the near face to z = 8.
    // Transform changes like this are seen by the next ray without a frame in between.
    rock->transform().SetLocalScale({4, 4, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, kForward, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // The shift of -0.5 becomes -2 under the scale, so the box is centred at z = 8 and its face
    // moves from 8 to 6.
    rock->GetComponent<BoxCollider>()->center = {0, 0, -0.5f};  // local, so scaled: 2 units
    Frames(1);  // an edited field shows from the next physics step
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, kForward, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST_F(PhysicsScene, DisabledOrDestroyedCollidersAreGone) {
    GameObject* rock = Wall("Rock", {0, 0, 10});
    auto* box = rock->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100.0f));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 100.0f));
    rock->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100.0f));
    // Made active again before being destroyed, so that the last miss is due to the destruction
    // and not to the object being inactive.
    rock->SetActive(true);
    engine_.DestroyImmediate(rock);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100.0f));
}

TEST_F(PhysicsScene, RigidbodyFallsLandsAndWritesItsVelocityBack) {
    Wall("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Make("Ball", {0, 3, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    Frames(1);
    // One step of gravity from rest: -9.81 * 0.02, about -0.196.
    EXPECT_NEAR(rb->velocity.y, -9.81f * 0.02f, 1e-4f);
    // Three seconds of game time. The drop of 2.5 takes about 0.7, which leaves plenty for the
    // ball to come to rest at its radius above the ground.
    Frames(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // Velocity set by game code is what the next step starts from.
    rb->useGravity = false;
    rb->velocity = {2, 5, 0};
    Frames(1);
    EXPECT_NEAR(ball->transform().position().y, 0.5f + 5.0f * 0.02f, 0.01f);
    EXPECT_NEAR(rb->velocity.x, 2.0f, 0.05f);
}

TEST_F(PhysicsScene, AddForceModesActAtTheNextStep) {
    // Without gravity the force is the only thing that changes the velocity.
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float dv;  // F = 10, m = 2, dt = 0.02
    };
    // Force is divided by mass and multiplied by time: 10 / 2 * 0.02 = 0.1. Acceleration leaves
    // out the mass (0.2), Impulse leaves out the time (5), and VelocityChange leaves out both
    // (10).
    for (Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                   Case{ForceMode::Impulse, 5.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
        GameObject* go = Make("Body", {0, 0, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 2.0f;
        rb->AddForce({10, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(rb->velocity.x, c.dv, 1e-4f) << static_cast<int>(c.mode);
        // The bodies are all created at the origin, so the one just measured has to go before the
        // next is made.
        engine_.DestroyImmediate(go);
    }
    // Gravity is a static setting, and tests that run later count on the usual value.
    Physics::SetGravity({0, -9.81f, 0});
}

TEST_F(PhysicsScene, SlowMotionStepsAreExactlyTheFixedDelta) {
    GameObject* ball = Make("Ball", {0, 0, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->velocity = {0, -5, 0};
    Time::timeScale = 0.01f;
    Time::fixedDeltaTime = 0.0002f;
    // The frame's 0.02 seconds scaled by 0.01 give 0.0002, exactly one fixed step. A step that
    // used the unscaled time would add 0.196 to the falling speed where the test expects about
    // 0.002.
    engine_.Frame(0.02);  // 0.0002 s of game time: one step
    const float v = -5.0f - 9.81f * 0.0002f;
    EXPECT_NEAR(rb->velocity.y, v, 1e-5f);
    EXPECT_NEAR(ball->transform().position().y, v * 0.0002f, 1e-6f);
}

TEST_F(PhysicsScene, FrozenRotationAndKinematicBodies) {
    GameObject* box = Make("Crate", {0, 0, 0});
    auto* rb = box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
    rb->useGravity = false;
    rb->SetFreezeRotation(true);
    // As a VelocityChange this would set the crate spinning at once, whatever its mass, so a
    // result of zero can only come from the freeze.
    rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Frames(10);
    EXPECT_NEAR(glm::length(rb->angularVelocity), 0.0f, 1e-6f);
    // A w of 1 is the identity rotation, so the crate has not turned at all.
    EXPECT_NEAR(box->transform().rotation().w, 1.0f, 1e-6f);
    rb->isKinematic = true;
    // Gravity is already off, so the force is what the kinematic flag has to suppress here.
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Frames(5);
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-6f);
    box->transform().SetPosition({0, 0, 5});  // kinematic bodies go where they are put
    // The crate's near face is now at z = 4.5, within the 10 units of the ray.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, kForward, 10.0f));
}

TEST_F(PhysicsScene, TriggerEnterReachesBothObjectsOncePerEntry) {
    GameObject* zone = Make("Zone", {0, 0, 0});
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    GameObject* bullet = Make("Bullet", {0, 0, -3});
    auto* rb = bullet->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // At 0.2 per step, thirty frames carry the bullet 6 units, from z = -3 to 3, right through a
    // zone that ends at 0.5.
    rb->velocity = {0, 0, 10};
    bullet->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* bulletLog = bullet->AddComponent<TriggerLog>();
    bulletLog->SetEnabled(false);  // trigger messages reach disabled behaviours too
    Frames(30);                    // in and out the far side
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"Bullet"}));
    EXPECT_EQ(bulletLog->entered, (std::vector<std::string>{"Zone"}));
    // Having left the zone, the bullet comes back through it, and that counts as a second entry.
    rb->velocity = {0, 0, -10};
    Frames(30);
    EXPECT_EQ(zoneLog->entered.size(), 2u);
}

TEST_F(PhysicsScene, TriggerOnAChildReachesTheRigidbodyObjectToo) {
    GameObject* animal = Make("Animal", {0, 0, 0});
    animal->AddComponent<Rigidbody>()->isKinematic = true;
    auto* animalLog = animal->AddComponent<TriggerLog>();
    GameObject* zone = Make("Heart", {0, 0, 0}, &animal->transform());
    zone->AddComponent<SphereCollider>()->isTrigger = true;
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    animal->AddComponent<BoxCollider>()->size = {2, 2, 2};  // its own body: never triggers the zone
    GameObject* stone = Make("Stone", {0, 0, 5});
    auto* rb = stone->AddComponent<Rigidbody>();
    rb->useGravity = false;
    stone->AddComponent<SphereCollider>()->radius = 0.1f;
    // The animal's own box encloses the heart from the start while the stone is still 5 away, so
    // an entry logged here would be the animal triggering itself.
    Frames(2);
    EXPECT_TRUE(zoneLog->entered.empty());
    stone->transform().SetPosition({0, 0, 0.2f});  // into the heart
    Frames(1);
    EXPECT_EQ(zoneLog->entered, (std::vector<std::string>{"Stone"}));
    // The animal's own box is solid, so this message comes from the heart and is passed on to the
    // object that holds the Rigidbody.
    EXPECT_EQ(animalLog->entered, (std::vector<std::string>{"Stone"}));
}

TEST_F(PhysicsScene, CharacterControllerWalksClimbsAndIsStopped) {
    Wall("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Wall("Step", {0, 0.15f, 5.25f}, {4, 0.3f, 4.5f});  // from z = 3 up to the wall
    Wall("Wall", {0, 1, 8}, {4, 2, 1});                // front face at z = 7.5
    GameObject* player = Make("Player", {0, 1.05f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 2.0f;
    cc->stepOffset = 0.4f;
    // With a height of 2 the capsule rests with its centre at y = 1. It starts 0.05 above that,
    // and this move brings it down to the ground.
    cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().y, 1.0f, 0.03f);
    // Asks for 10 units along z, more than the way to the wall, so the walk includes climbing the
    // step and then pushing against the wall.
    for (int i = 0; i < 100; ++i) cc->Move({0, -0.02f, 0.1f});
    EXPECT_NEAR(player->transform().position().y, 1.3f, 0.03f);  // up on the step
    // Stopped one radius before the wall's face, at z = 7.1.
    EXPECT_NEAR(player->transform().position().z, 7.5f - 0.4f, 0.03f);
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
    EXPECT_TRUE(cc->isGrounded());
    // Teleporting the object moves the capsule.
    player->transform().SetPosition({10, 1.05f, 0});
    cc->Move({0, -0.1f, 0});
    EXPECT_NEAR(player->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(player->transform().position().y, 1.0f, 0.03f);
    // Rays meet the player's capsule as its collider.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 1, -10}, kForward, hit, 100.0f));
    // The controller itself is the collider reported by the hit; the object carries no separate
    // one.
    EXPECT_EQ(hit.collider.get(), cc);
}

TEST_F(PhysicsScene, CharacterControllerEntersTriggers) {
    Wall("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* gate = Make("Gate", {0, 1, 3});
    gate->AddComponent<BoxCollider>()->isTrigger = true;
    auto* gateLog = gate->AddComponent<TriggerLog>();
    GameObject* player = Make("Player", {0, 1.05f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    auto* playerLog = player->AddComponent<TriggerLog>();
    for (int i = 0; i < 40; ++i) {
        // Takes a speed and not a displacement, unlike Move(): 6 units per second over 40 frames
        // of 0.02 is 4.8, past the gate, which ends at z = 3.5. The frame that follows runs the
        // physics step that delivers the entries.
        cc->SimpleMove({0, 0, 6});
        engine_.Frame(Time::fixedDeltaTime);
    }
    EXPECT_GT(player->transform().position().z, 4.0f);
    EXPECT_EQ(gateLog->entered, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(playerLog->entered, (std::vector<std::string>{"Gate"}));
}

TEST_F(PhysicsScene, TerrainAndMeshColliders) {
    GameObject* ground = Make("Terrain", {-50, 0, -50});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->resolutionX = terrain->resolutionZ = 10;
    // Heights are given in the terrain's own coordinates. The object sits at x = -50, so world x =
    // 0 is local x = 50 and the height there is 5.
    terrain->SetHeights([](float x, float) { return x * 0.1f; });  // rises along +X
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
    EXPECT_EQ(hit.collider.get(), terrain);
    EXPECT_NEAR(terrain->SampleHeight(50, 50), 5.0f, 1e-4f);

    GameObject* ramp = Make("Ramp", {0, 20, 0});
    // The quad hangs at y = 20, above the terrain's 5, so the same downward ray must now stop at
    // it first.
    ramp->AddComponent<MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                {0, 2, 1, 0, 3, 2});
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, {0, -1, 0}, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, 20.0f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject().name, "Ramp");
}

TEST_F(PhysicsScene, ComponentsAndFieldsAreRegisteredForContent) {
    struct Expect {
        const char* type;
        std::vector<const char*> fields;
    };
    // Names are looked up as text, so renaming a field fails here even if the code still compiles.
    // Only the presence of the listed fields is checked, so adding one does not need a change in
    // this table.
    const Expect expected[] = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "vertices", "triangles"}},
        {"TerrainCollider", {"sizeX", "sizeZ", "resolutionX", "resolutionZ", "heights"}},
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "velocity", "constraints"}},
        {"CharacterController", {"radius", "height", "center", "stepOffset", "slopeLimit"}},
    };
    for (const Expect& e : expected) {
        const TypeInfo* type = TypeRegistry::Get().Find(e.type);
        // Ends the test before a missing type is dereferenced below.
        ASSERT_NE(type, nullptr) << e.type;
        EXPECT_TRUE(type->create) << e.type;
        for (const char* f : e.fields) EXPECT_NE(type->FindField(f), nullptr) << e.type << "." << f;
    }
    // A collider made by name and read from content works like one made in code.
    GameObject* go = Make("ByName", {0, 0, 10});
    // Kept inactive while its fields are read, so that it becomes active with its final size and
    // trigger flag and no physics step is needed before the ray.
    go->SetActive(false);
    const TypeInfo& boxType = *TypeRegistry::Get().Find("BoxCollider");
    // AddComponent is handed the BoxCollider type here, which is what makes the downcast valid.
    auto* box = static_cast<BoxCollider*>(go->AddComponent(boxType));
    ReadContext ctx("test.json", ".");
    boxType.FindField("size")->read(box, json::array({2, 2, 4}), ctx);
    boxType.FindField("isTrigger")->read(box, json(true), ctx);
    EXPECT_EQ(box->size, Vector3(2, 2, 4));
    go->SetActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f));
    // A depth of 4 reaches 2 towards the ray, so the face is at z = 8. The default unit cube would
    // have given 9.5.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    // The same ray hits without this option, so the miss shows that isTrigger was read as well.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, kForward, 100.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsScene, BodiesRegroupWhenRigidbodiesAndParentsChange) {
    GameObject* cart = Make("Cart", {0, 0, 10});
    cart->AddComponent<BoxCollider>();
    GameObject* wheel = Make("Wheel", {2, 0, 10});
    wheel->AddComponent<SphereCollider>();
    RaycastHit hit;
    // A Rigidbody added later takes the object's collider into its body.
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.rigidbody.get(), rb);
    // Parenting the wheel under the cart makes it part of the cart's body...
    wheel->transform().SetParent(&cart->transform());
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.rigidbody.get(), rb);
    EXPECT_EQ(hit.collider->gameObject().name, "Wheel");
    EXPECT_EQ(hit.transform.get(), &cart->transform());
    // ...which then moves it along.
    cart->transform().SetPosition({0, 5, 10});
    EXPECT_TRUE(Physics::Raycast({2, 5, 0}, kForward, 100.0f));
    EXPECT_FALSE(Physics::Raycast({2, 0, 0}, kForward, 100.0f));
    // Without the Rigidbody both are static colliders again, where they are.
    engine_.DestroyImmediate(rb);
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, kForward, hit, 100.0f));
    EXPECT_FALSE(hit.rigidbody);
    // With no Rigidbody above it, the hit names the wheel's own transform again, though the wheel
    // is still a child of the cart.
    EXPECT_EQ(hit.transform.get(), &wheel->transform());
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, kForward, 100.0f));
}

TEST_F(PhysicsScene, ZonesOnADifferentLayerThanTheirAnimal) {
    GameObject* deer = Make("Deer", {0, 0, 10});
    deer->layer = 9;
    deer->AddComponent<Rigidbody>()->isKinematic = true;
    deer->AddComponent<BoxCollider>()->size = {1, 1, 1};
    // Its near face is at z = 8.9 against the deer's 9.5, so any ray whose mask includes the
    // shield must meet it first.
    GameObject* shield = Make("Shield", {0, 0, 9}, &deer->transform());
    shield->layer = LayerMask::kIgnoreRaycast;  // in front of the body, invisible to rays
    shield->AddComponent<BoxCollider>()->size = {1, 1, 0.2f};
    RaycastHit hit;
    // Both boxes belong to one body but are filtered by the layer of their own object. If the
    // body's layer 9 decided for both, this ray would stop at the shield.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Deer");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "Shield");
    shield->layer = 0;  // seen from the next query on
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, kForward, hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name, "Shield");
}

TEST_F(PhysicsScene, TriggerFlagAndCapsuleAxisTakeEffectAtTheNextStep) {
    GameObject* log = Make("Log", {0, 0, 10});
    auto* capsule = log->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 4.0f;
    // Lying along X the capsule reaches from x = -2 to 2, so a ray at x = 1.5 hits and one at y =
    // 1.5 misses. Standing upright the two results would be swapped.
    capsule->direction = 0;  // lying along X
    EXPECT_TRUE(Physics::Raycast({1.5f, 0, 0}, kForward, 100.0f));
    EXPECT_FALSE(Physics::Raycast({0, 1.5f, 0}, kForward, 100.0f));
    capsule->isTrigger = true;
    // The flag is a plain field, so the change reaches the physics world only with a step.
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, kForward, 100.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast({1.5f, 0, 0}, kForward, 100.0f));  // queries hit triggers
    Physics::queriesHitTriggers = false;
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, kForward, 100.0f));
    // This switch is shared by all queries, so it is set back for the tests that run later.
    Physics::queriesHitTriggers = true;
}
