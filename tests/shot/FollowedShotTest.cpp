// A followed shot from the rifle to the heart, with the rifle's own rig: the time-scale
// timeline from the shot to the first frame without a bullet, the award, and the cameras given
// back. The rig is the rifle tests' (compiled here from their fixture).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Reflect.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "shooting/SmoothFollow.hpp"
#include "shooting/bulletRayHit.hpp"
#include "shooting/bulletRayHit1.hpp"
#include "shooting/bulletRayHit2.hpp"
#include "shooting/follow.hpp"
#include "state/PrefKeys.hpp"
#include "targets/DamageManager.hpp"
#include "targets/HitZones.hpp"
#include "tests/shooting/RigFixture.cpp"  // NOLINT: the rifle tests' rig, built into this program

namespace shottest {
// Notes every value the time controller was asked for, once per frame (after everything).
class FactorProbe : public engine::Behaviour {
  public:
    std::vector<float>* seen = nullptr;
    engine::Ref<TimeManager> time;
    void LateUpdate() override {
        if (seen && time && (seen->empty() || seen->back() != time->slowDownFactor))
            seen->push_back(time->slowDownFactor);
    }
    static void Reflect(engine::TypeBuilder<FactorProbe>& t) { t.order(10000); }
};
// Notes the time scale in a physics step of the bullet (after the look-ahead it follows).
class StepProbe : public engine::Behaviour {
  public:
    static inline std::vector<float>* seen = nullptr;  // copies of the template share it
    void FixedUpdate() override {
        if (seen) seen->push_back(engine::Time::timeScale);
    }
    static void Reflect(engine::TypeBuilder<StepProbe>&) {}
};
}  // namespace shottest

LONGSHOT_COMPONENT(shottest::FactorProbe, engine::Behaviour)
LONGSHOT_COMPONENT(shottest::StepProbe, engine::Behaviour)

namespace {

using engine::GameObject;
using engine::Time;

class FollowedShot : public rigtest::RigTest {
  protected:
    Gun* gun_ = nullptr;
    std::vector<float> factors_, afterLast_;
    DamageManager* deer_ = nullptr;

    FollowedShot() {
        engine::PlayerPrefs::DeleteAll();
        bulletTemplate_->tag = "Bullet";
        // The template's look-ahead order: middle, last, then the zone tests.
        bulletTemplate_->AddComponent<bulletRayHit1>();
        bulletTemplate_->AddComponent<bulletRayHit2>();
        bulletTemplate_->AddComponent<shottest::StepProbe>();
        shottest::StepProbe::seen = &afterLast_;
        bulletTemplate_->AddComponent<bulletRayHit>();
        gun_ = AddRifle("Rifle");
        followCam_->gameObject().AddComponent<SmoothFollow>()->SetEnabled(false);
        auto* probe = engine_.CreateGameObject("Probe")->AddComponent<shottest::FactorProbe>();
        probe->seen = &factors_;
        probe->time = timeManager_;

        GameObject* deer = engine_.CreateGameObject("Deer");
        deer_ = deer->AddComponent<DamageManager>();
        GameObject* heart = engine_.CreateGameObject("Heart", &deer->transform());
        heart->tag = "Heart";
        heart->transform().SetPosition({0, 1.6f, 60});
        heart->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
        heart->AddComponent<Hit_Heart>();
        Begin();
        Run(30);  // past the fire rate
    }
    ~FollowedShot() override {
        shottest::StepProbe::seen = nullptr;
        engine::PlayerPrefs::DeleteAll();
    }
};

TEST_F(FollowedShot, TimeFollowsTheShotDownToTheHeartAndComesBackWithoutTheBullet) {
    aim_->color = engine::Color::green();
    factors_.clear();
    gun_->Shoot();
    ASSERT_TRUE(follow::followChk);
    engine::Ref<GameObject> bullet = gun_->bullet;
    ASSERT_TRUE(bullet);
    const bool gone = RunUntil([&] { return !bullet; }, 1500);
    ASSERT_TRUE(gone) << ::testing::PrintToString(factors_) << " scale " << Time::timeScale
                      << " step " << Time::fixedDeltaTime << " follow " << follow::followChk;
    Run(2);

    const std::vector<float> expected{0.01f, 0.004f, 0.3f, 0.01f, 0.015f, 1.f};
    ASSERT_EQ(factors_.size(), expected.size()) << ::testing::PrintToString(factors_);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(factors_[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(std::count_if(afterLast_.begin(), afterLast_.end(),
                            [](float s) { return std::abs(s - 0.05f) < 1e-5f; }),
              1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::Coins), 150);
    EXPECT_EQ(deer_->hp, 70);
    EXPECT_FALSE(follow::followChk);
    EXPECT_TRUE(fpsCam_->enabled()) << "the view is back with the rifle";
    EXPECT_FALSE(followCam_->enabled());
    EXPECT_EQ(followCam_->transform().parent(), nullptr) << "let go of the bullet";
}

// When the view comes back to the rifle, the marker and the reticle are as the scope says.
class FollowedShotScope : public FollowedShot, public ::testing::WithParamInterface<bool> {};

TEST_P(FollowedShotScope, TheViewComesBackWithTheMarkerOrTheReticle) {
    const bool scoped = GetParam();
    if (scoped) {
        gun_->ZoomButton();
        gun_->IndexZoom = 5;
        Run(5);
    }
    aim_->color = engine::Color::green();
    gun_->Shoot();
    ASSERT_FALSE(aim_->gameObject().activeSelf()) << "hidden while the bullet camera is on";
    engine::Ref<GameObject> bullet = gun_->bullet;
    ASSERT_TRUE(RunUntil([&] { return !bullet; }, 1500));
    Run(2);
    EXPECT_TRUE(fpsCam_->enabled());
    EXPECT_EQ(gun_->Zooming, scoped);
    EXPECT_EQ(aim_->gameObject().activeSelf(), !scoped);
    EXPECT_EQ(reticles_[0]->gameObject().activeSelf(), scoped);
}

INSTANTIATE_TEST_SUITE_P(HipAndScope, FollowedShotScope, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Scoped" : "FromTheHip"; });

TEST_F(FollowedShot, ARockInTheWayGivesTheViewBackWhileTheBulletFliesOn) {
    GameObject* rock = engine_.CreateGameObject("Rock");
    rock->transform().SetPosition({0, 1.6f, 30});
    rock->AddComponent<engine::BoxCollider>()->size = {3, 3, 3};
    aim_->color = engine::Color::green();
    gun_->Shoot();
    engine::Ref<GameObject> bullet = gun_->bullet;
    ASSERT_TRUE(RunUntil([&] { return !follow::followChk; }, 600));
    EXPECT_TRUE(bullet) << "still flying (or not yet released)";
    Run(2);
    EXPECT_TRUE(fpsCam_->enabled());
    EXPECT_FALSE(followCam_->enabled());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(keys::Coins), 0);
}

}  // namespace
