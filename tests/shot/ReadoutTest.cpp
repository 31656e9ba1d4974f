// The scope readout: marker colour, zone and distance texts, and the follow flag.
#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "shooting/camRAy.hpp"
#include "shooting/follow.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// A camera at the origin looking along +Z, with the marker and both texts wired to it. Tests place
// things on that axis and run a frame to refresh the readout.
class Readout : public shottest::ShotWorld {
  protected:
    camRAy* ray_ = nullptr;
    engine::ui::Image* aim_ = nullptr;
    engine::ui::Text* distance_ = nullptr;
    engine::ui::Text* zone_ = nullptr;

    Readout() {
        GameObject* cam = engine_.CreateGameObject("FPSCamera");
        ray_ = cam->AddComponent<camRAy>();
        aim_ = engine_.CreateGameObject("Aim")->AddComponent<engine::ui::Image>();
        distance_ = engine_.CreateGameObject("Distance")->AddComponent<engine::ui::Text>();
        zone_ = engine_.CreateGameObject("Zone")->AddComponent<engine::ui::Text>();
        ray_->simpleAim = aim_;
        ray_->showDistance = distance_;
        ray_->BodyDetectiontext = zone_;
    }
    // Reads the object's own switch, which is how the readout hides a text; the text string itself
    // may stay.
    bool Shown(engine::ui::Text* t) const { return t->gameObject().activeSelf(); }
};

// The follow flag is checked too, because the readout raises it as soon as a target is under the
// aim, before any shot. 57.4 rounds down to 57.
TEST_F(Readout, BrainZoneTurnsTheMarkerGreenAndShowsZoneAndDistance) {
    Zone("Brain Prefeb", {0, 0, 57.4f}, "Brain");
    Frames(1);
    EXPECT_EQ(aim_->color, Color::green());
    EXPECT_EQ(zone_->text, "BRAIN");
    EXPECT_EQ(distance_->text, "57M");
    EXPECT_TRUE(Shown(zone_) && Shown(distance_));
    EXPECT_TRUE(follow::followChk);
}

TEST_F(Readout, DistanceIsToTheStruckObjectsOriginRoundedToTheNearestMetre) {
    GameObject* zone = Zone("Body", {0, 0, 123.6f}, "Body");
    // The near face is now at 123.6 - 10 = 113.6, so a distance taken from the ray's hit point
    // would read 114M. The expected 124M can come only from the object's origin.
    zone->GetComponent<engine::BoxCollider>()->size = {2, 2, 20};  // struck 10 units earlier
    Frames(1);
    EXPECT_EQ(distance_->text, "124M");
    EXPECT_EQ(zone_->text, "BODY");
}

TEST_F(Readout, RockAfterATargetTurnsRedHidesTextsAndLeavesTheFollowFlag) {
    GameObject* target = Zone("Heart", {0, 0, 80}, "Heart");
    Frames(1);
    ASSERT_TRUE(follow::followChk);
    engine::Destroy(target);
    Box("Rock", {0, 0, 30}, {4, 4, 4});
    // The second frame leaves room for the destroyed target to go. The rock's near face at z = 28
    // would also screen the heart at 80.
    Frames(2);
    EXPECT_EQ(aim_->color, Color::red());
    EXPECT_FALSE(Shown(zone_));
    EXPECT_FALSE(Shown(distance_));
    EXPECT_TRUE(follow::followChk) << "only the bullet's tests clear it";
}

// The colour and texts are values set by hand, so a readout that cleared or reset them on a miss
// would show up. Three frames are run because a miss must stay without effect when repeated.
TEST_F(Readout, AimingAtNothingChangesNothing) {
    aim_->color = Color(0.2f, 0.3f, 0.4f, 1.f);
    zone_->text = "HEAD";
    distance_->text = "12M";
    Frames(3);
    EXPECT_EQ(aim_->color, Color(0.2f, 0.3f, 0.4f, 1.f));
    EXPECT_EQ(zone_->text, "HEAD");
    EXPECT_EQ(distance_->text, "12M");
    EXPECT_TRUE(Shown(zone_) && Shown(distance_));
    EXPECT_FALSE(follow::followChk);
}

TEST_F(Readout, ZoneWithAnUnknownTagShowsDistanceButKeepsTheZoneText) {
    zone_->text = "HEART";
    // Hidden beforehand, so the test notices if the readout shows the text again as well as if it
    // rewrites it. The hit receiver alone makes this a target, hence the green marker and the
    // follow flag; the tag decides just the word.
    zone_->gameObject().SetActive(false);
    Zone("Antler", {0, 0, 40});  // untagged
    Frames(1);
    EXPECT_EQ(aim_->color, Color::green());
    EXPECT_EQ(distance_->text, "40M");
    EXPECT_EQ(zone_->text, "HEART");
    EXPECT_FALSE(Shown(zone_)) << "visibility kept too";
    EXPECT_TRUE(follow::followChk);
}

}  // namespace
