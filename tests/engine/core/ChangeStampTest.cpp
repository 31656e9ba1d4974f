// Transform versions and layer changes: what the physics sync relies on to skip what did not
// change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/ChangeStamp.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

using namespace engine;

namespace {

// An animal root with a bone and a collider object on the bone, and a rock beside it.
struct Rig {
    // The pointers below lead to objects this engine created, so they are good only while the Rig
    // lives.
    Engine engine;
    Transform* root;
    Transform* bone;
    Transform* zone;
    Transform* rock;
    Rig() {
        root = &engine.CreateGameObject("Deer")->transform();
        bone = &engine.CreateGameObject("Spine", root)->transform();
        zone = &engine.CreateGameObject("Head", bone)->transform();
        rock = &engine.CreateGameObject("Rock")->transform();
    }
};

// A copy of the three counters of a transform, taken by value so that it can be compared after the
// transform has changed.
struct Versions {
    uint64_t world, local, hierarchy;
    explicit Versions(const Transform& t)
        : world(t.version()), local(t.localVersion()), hierarchy(t.hierarchyVersion()) {}
};

// Each case makes one change and names which counters may move. The zone's world version follows
// any change above it, its local version only its own pose or parent, and its hierarchy version a
// scale or a new parent on the way up, but not a plain move or turn. A counter that moves without
// need fails the test just like one that stands still.
TEST(ChangeStamp, EachChangeMovesExactlyTheVersionsItCanAffect) {
    struct Case {
        std::string change;
        std::function<void(Rig&)> apply;
        bool world, local, hierarchy;  // of the zone
        bool rockWorld;
    };
    const Case cases[] = {
        {"the root moves",
         [](Rig& r) {
             r.root->SetPosition({300.f, 0.f, -250.f});
         },
         true, false, false, false},
        {"the bone turns",
         [](Rig& r) {
             r.bone->SetLocalEulerAngles({0.f, 30.f, 0.f});
         },
         true, false, false, false},
        {"the zone itself moves",
         [](Rig& r) {
             r.zone->SetLocalPosition({0.f, 1.f, 0.f});
         },
         true, true, false, false},
        {"the root is scaled", [](Rig& r) { r.root->SetLocalScale(Vector3(2.f)); }, true, false,
         true, false},
        {"the zone changes parent", [](Rig& r) { r.zone->SetParent(r.root); }, true, true, true,
         false},
        {"the bone changes parent", [](Rig& r) { r.bone->SetParent(r.rock); }, true, false, true,
         false},
        {"the rock moves",
         [](Rig& r) {
             // The rock is not above the zone here, so none of the zone's versions may move.
             r.rock->SetPosition({1.f, 2.f, 3.f});
         },
         false, false, false, true},
        {"position and rotation at once",
         [](Rig& r) {
             r.root->SetPositionAndRotation({5.f, 0.f, 5.f}, Quat::Euler(0, 90, 0));
         },
         true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new rig for each case keeps changes apart: once the bone hangs under the rock, moving
        // the rock would reach the zone too.
        Rig rig;
        const Versions before(*rig.zone);
        const uint64_t rockBefore = rig.rock->version();
        c.apply(rig);
        const Versions after(*rig.zone);
        EXPECT_EQ(after.world != before.world, c.world);
        EXPECT_EQ(after.local != before.local, c.local);
        EXPECT_EQ(after.hierarchy != before.hierarchy, c.hierarchy);
        EXPECT_EQ(rig.rock->version() != rockBefore, c.rockWorld);
        if (c.world) {
            // A changed version must also be larger, not merely different.
            EXPECT_GT(after.world, before.world);
        }
    }
}

TEST(ChangeStamp, WorldPosesFollowEveryChangeOfAParentAfterTheChildWasRead) {
    // Marking stops at children that are already dirty; a child read in between must still
    // see its parent's next move.
    Rig rig;
    rig.zone->SetLocalPosition({0.f, 1.f, 0.f});
    for (int i = 1; i <= 3; ++i) {
        // The zone's local x is 0, so its world x equals the root's. In the first round it reads
        // 1, then 1.5 after the second move.
        rig.root->SetPosition({float(i), 0.f, 0.f});
        const uint64_t seen = rig.zone->version();
        EXPECT_FLOAT_EQ(rig.zone->position().x, float(i));
        rig.root->SetPosition({float(i) + 0.5f, 0.f, 0.f});
        EXPECT_NE(rig.zone->version(), seen);
        EXPECT_FLOAT_EQ(rig.zone->position().x, float(i) + 0.5f);
    }
}

TEST(ChangeStamp, NothingChangedMeansTheStampStandsStill) {
    Rig rig;
    GameObject& go = rig.root->gameObject();
    const uint64_t start = ChangeStamp::Now();
    (void)rig.zone->position();  // reading changes nothing
    (void)rig.zone->version();
    go.layer = int(go.layer);  // the same layer again
    EXPECT_EQ(ChangeStamp::Now(), start);
    go.layer = 9;
    EXPECT_GT(ChangeStamp::Now(), start);
    EXPECT_EQ(int(go.layer), 9);
    // Another object's layer given to it is a change too.
    GameObject& rock = rig.rock->gameObject();
    rock.layer = 4;
    const uint64_t before = ChangeStamp::LayersNow();
    // go is on layer 9 and the rock on 4, so this is a real change. Assigning one layer field to
    // another has to be noticed just as assigning a number is.
    go.layer = rock.layer;
    EXPECT_EQ(int(go.layer), 4);
    EXPECT_GT(ChangeStamp::LayersNow(), before);
}

}  // namespace
