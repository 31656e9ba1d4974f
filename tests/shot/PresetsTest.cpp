// The game's camera presets on a real flight: `follow` turns a target ahead into a followed
// flight; `BulletFollower` puts the kit's action camera beside and behind the bullet when a target
// is seen, and back from the impact point when it is struck.
#include <gtest/gtest.h>

#include "kits/bullettime/ActionBullet.hpp"
#include "kits/bullettime/ActionCamera.hpp"
#include "shooting/BulletFollower.hpp"
#include "shooting/follow.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class Presets : public shottest::ShotWorld {
  protected:
    kits::ActionCamera* action_ = nullptr;

    template <typename P>
    P* Preset() {
        GameObject* cam = engine_.CreateGameObject("Action Camera");
        action_ = cam->AddComponent<kits::ActionCamera>();
        action_->TimeEasing = false;
        auto* preset = detector_->gameObject().AddComponent<P>();
        action_->Presets = {preset};
        preset->Initialize(&detector_->gameObject());
        return preset;
    }
    kits::ActionBullet* Fire(Vector3 at) {
        GameObject* go = engine_.CreateGameObject("Bullet");
        go->transform().SetPosition(at);
        auto* b = go->AddComponent<kits::ActionBullet>();
        b->SetEnabled(false);
        b->SetEnabled(true);
        return b;
    }
};

TEST_F(Presets, FollowMakesAShotWithATargetAheadAFollowedOne) {
    Preset<follow>();
    Zone("Heart", {0, 0, 300}, "Heart");
    ASSERT_FALSE(follow::followChk);
    Fire({0, 0, 0});
    EXPECT_TRUE(follow::followChk) << "the target ahead at release";
    EXPECT_TRUE(action_->Detected);
}

TEST_F(Presets, FollowLeavesAShotAtNothingUnfollowed) {
    Preset<follow>();
    Fire({0, 0, 0});
    Frames(5);
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(action_->Detected);
}

TEST_F(Presets, BulletFollowerRidesBesideAndBehindThenBacksOffFromTheImpact) {
    auto* preset = Preset<BulletFollower>();
    preset->ZoomMulti = 2.f;
    GameObject* heart = Zone("Heart", {0, 0, 300}, "Heart");
    kits::ActionBullet* b = Fire({0, 0, 0});
    // Seen at release: beside (right) and behind the bullet; the base reaction then gives it
    // the target to look at.
    EXPECT_TRUE(action_->InAction);
    EXPECT_TRUE(action_->FollowOn);
    EXPECT_EQ(action_->ObjectLookAt.get(), heart);
    EXPECT_FLOAT_EQ(action_->LengthMult, 0.2f);
    EXPECT_EQ(action_->CameraOffset, Vector3(1, 0, 0));
    const Vector3 at = action_->transform().position();
    EXPECT_NEAR(at.x, 2.f, 1e-3f);
    EXPECT_NEAR(at.z, -2.f, 1e-3f);

    engine::Ref<GameObject> flying(&b->gameObject());
    for (int i = 0; i < 120 && flying; ++i) Frames(1);
    ASSERT_FALSE(flying);
    EXPECT_TRUE(action_->HitTarget);
    EXPECT_EQ(action_->ObjectLookAt.get(), nullptr);
    EXPECT_NEAR(action_->LookAtPosition.z, heart->transform().position().z - 0.1f, 0.2f)
        << "looks at the impact";
}

}  // namespace
