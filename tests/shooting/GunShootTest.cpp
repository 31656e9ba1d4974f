// Firing: the bullet's spawn and aim, the plain release, the bullet-camera shot and GunParts.
#include "RigFixture.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ImageEffects.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "kits/bullettime/ActionBullet.hpp"
#include "shooting/SmoothFollow.hpp"
#include "shooting/follow.hpp"

namespace rigtest {
namespace {

// A null bullet gives a null kit. The tests read the kit's enabled flag as the sign of release: a
// bullet is spawned with it off and starts to fly when it is switched on.
kits::ActionBullet* Kit(GameObject* bullet) {
    return bullet ? bullet->GetComponent<kits::ActionBullet>() : nullptr;
}

// SemiAuto makes the rifle ready again at the shot itself, so a test can fire twice without
// waiting for the bolt. The 30 frames pass the first FireRate, and the turn of 30 degrees keeps
// the view off the world axes, so mixing up local and world directions would show.
class Shooting : public RigTest {
  protected:
    void SetUp() override {
        gun_ = AddRifle("Rifle");
        gun_->SemiAuto = true;
        Begin();
        Run(30);
        player_->transform().SetRotation(Quat::Euler(0, 30, 0));
    }
    Gun* gun_ = nullptr;
};

TEST_F(Shooting, ARedMarkerReleasesTheBulletAfterAHundredthOfASecond) {
    // Slow motion makes a hundredth of a second of game time many frames long.
    gun_->bullet = engine_.CreateGameObject("Earlier");
    // At this scale a frame is 1/600 of a second of game time, so the hundredth takes about six
    // frames. The object set as the earlier bullet keeps the rifle from restoring the scale, and
    // the disabled time manager cannot raise it.
    Time::timeScale = 0.1f;
    timeManager_->SetEnabled(false);
    gun_->Shoot();
    GameObject* bullet = gun_->bullet.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->name, "Bullet(Clone)");
    EXPECT_FALSE(follow::followChk);
    EXPECT_FALSE(Kit(bullet)->enabled());
    const float shot = Time::time;
    ASSERT_TRUE(RunUntil([&] { return Kit(bullet) && Kit(bullet)->enabled(); }, 200));
    EXPECT_GE(Time::time - shot, 0.01f - 1e-5f);
    // The release can only be seen at the end of a frame, so it may come up to one frame late:
    // 0.01 + 0.1 / 60, about 0.0117 s.
    EXPECT_LT(Time::time - shot, 0.01f + 0.1f / 60.f + 1e-5f);
    // The cameras never changed.
    EXPECT_TRUE(fpsCam_->enabled());
    EXPECT_TRUE(gunCam_->enabled());
    EXPECT_FALSE(followCam_->enabled());
}

TEST_F(Shooting, TheBulletStartsAtTheCameraAlongItsForwardAxisWithTheAimOffset) {
    timeManager_->SetEnabled(false);  // a flying bullet would hold the scale at one half
    gun_->Shoot();
    GameObject* bullet = gun_->bullet.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(glm::distance(bullet->transform().position(), fpsCam_->transform().position()), 0.f,
                1e-3f);
    EXPECT_NEAR(glm::dot(bullet->transform().forward(), fpsCam_->transform().forward()), 1.f,
                1e-6f);

    // A third of a second, past the 0.2 s of FireRate; sooner, the second Shoot would not fire.
    Run(20);
    gun_->OffsetAdjust({100.f, 0.f});  // 0.1 to the right in world x
    gun_->Shoot();
    // The offset of 100 counts as 0.1 and is added along world x, although the player is turned by
    // 30 degrees; the sum is then normalised.
    const Vector3 want = glm::normalize(fpsCam_->transform().forward() + Vector3(0.1f, 0, 0));
    EXPECT_NEAR(glm::dot(gun_->bullet->transform().forward(), want), 1.f, 1e-5f);
}

// The rifle's bullet field can hold just one of the three, and the release works on that field, so
// the other two stay where they were spawned with their kits off.
TEST_F(Shooting, ThreeBulletsPerShotAndTheLastIsTheOneReleased) {
    gun_->BulletNum = 3;
    gun_->Spread = 20;
    gun_->Shoot();
    EXPECT_EQ(BulletCount(), 3);
    GameObject* last = gun_->bullet.get();
    // Two frames are at least 1/60 s of game time even at half speed, longer than the hundredth
    // before the release.
    Run(2);
    int released = 0;
    for (GameObject* go : engine_.objects())
        if (go->name == "Bullet(Clone)" && go->scene() && Kit(go)->enabled()) {
            ++released;
            EXPECT_EQ(go, last);
        }
    EXPECT_EQ(released, 1);
}

TEST_F(Shooting, ShotKicksTheViewAndPlaysTheShootClip) {
    gun_->Shoot();
    EXPECT_FLOAT_EQ(look_->stunY, gun_->KickPower);
    EXPECT_TRUE(gun_->GetComponent<Animation>()->IsPlaying("Shoot"));
    // The shot's time is stored because FireRate is measured from it.
    EXPECT_FLOAT_EQ(gun_->timefire, Time::time);
}

// The whole staging of a followed shot is walked through in order. Whatever a stage should switch
// is first set to the opposite state, so that each change can be seen to come from its stage.
TEST_F(Shooting, AGreenMarkerStartsTheBulletCameraAndStagesGunPartsInGameTime) {
    GameObject* firstGun = engine_.CreateGameObject("FirstGun");
    firstGun->SetActive(false);
    gun_->firstGun = firstGun;
    GameObject* hidden = engine_.CreateGameObject("Arms");
    gun_->gunHideParts.emplace_back(hidden);
    GameObject* animalCam = engine_.CreateGameObject("AnimalCamera");
    Camera* infrared = animalCam->AddComponent<Camera>();
    followCam_->gameObject().AddComponent<SmoothFollow>()->SetEnabled(false);
    followCam_->gameObject().AddComponent<FocusBlurEffect>()->SetEnabled(false);
    // Bullets are clones of this template, so the trail added here is on each of them and starts
    // switched off.
    bulletTemplate_->AddComponent<TrailRenderer>()->SetEnabled(false);
    // The marker's colour picks the kind of shot: green starts the bullet camera, red gives the
    // plain release.
    aim_->color = Color::green();

    LogCapture log;
    gun_->Shoot();
    GameObject* bullet = gun_->bullet.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(follow::followChk);
    EXPECT_TRUE(log.contains("SimpleAnimal"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.01f);
    // The physics step shrinks with the time scale, 0.02 * 0.01 = 0.0002, so a frame still holds
    // as many steps as at full speed.
    EXPECT_NEAR(Time::fixedDeltaTime, 0.0002f, 1e-8f);
    EXPECT_TRUE(followCam_->enabled());
    EXPECT_FALSE(fpsCam_->enabled());
    EXPECT_FALSE(gunCam_->enabled());
    EXPECT_FALSE(infrared->enabled());
    EXPECT_TRUE(firstGun->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(aim_->gameObject().activeSelf());

    // Each step at its game time after the shot.
    const float shot = Time::time;
    // The stages are timed in game time, since the scale goes from 0.01 to 0.004 and later to 0.3
    // and a count of frames would mean little.
    auto since = [&] { return Time::time - shot; };
    // The camera is attached to the bullet a ten-thousandth of a second before the bullet is
    // released, so it is already riding along when the flight begins.
    ASSERT_TRUE(RunUntil([&] { return followCam_->transform().parent() == &bullet->transform(); }));
    EXPECT_GE(since(), 0.0455f - 1e-6f);
    EXPECT_LT(since(), 0.0455f + 0.001f);  // one frame, at the scale crept up meanwhile
    EXPECT_FALSE(Kit(bullet)->enabled());

    ASSERT_TRUE(RunUntil([&] { return Kit(bullet)->enabled(); }));
    EXPECT_GE(since(), 0.0456f - 1e-6f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.004f);  // deepened as the bullet leaves

    auto childAnimator = [&](int i) {
        return bullet->transform().GetChild(i)->gameObject().GetComponent<Animator>();
    };
    // Counted from the release at 0.0456 s, the first child animates after 0.002 s, the second
    // 0.008 s later, and the trail takes over from both after another 0.008 s.
    ASSERT_TRUE(RunUntil([&] { return childAnimator(0)->enabled(); }));
    EXPECT_GE(since(), 0.0476f - 1e-6f);
    EXPECT_FALSE(childAnimator(1)->enabled());
    ASSERT_TRUE(RunUntil([&] { return childAnimator(1)->enabled(); }));
    EXPECT_GE(since(), 0.0556f - 1e-6f);

    ASSERT_TRUE(RunUntil([&] { return bullet->GetComponent<TrailRenderer>()->enabled(); }));
    EXPECT_GE(since(), 0.0636f - 1e-6f);
    EXPECT_FALSE(bullet->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(bullet->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_TRUE(followCam_->GetComponent<SmoothFollow>()->enabled());
    EXPECT_TRUE(followCam_->GetComponent<FocusBlurEffect>()->enabled());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
    EXPECT_TRUE(firstGun->activeSelf());

    // Putting the rifle parts back is a stage of its own, 0.004 s after the trail, which is why
    // firstGun was still active just above.
    ASSERT_TRUE(RunUntil([&] { return !firstGun->activeSelf(); }));
    EXPECT_GE(since(), 0.0676f - 1e-6f);
    EXPECT_TRUE(hidden->activeSelf());
}

TEST_F(Shooting, ASecondGreenShotDuringAFollowedFlightStartsNothingOfItsOwn) {
    aim_->color = Color::green();
    gun_->Shoot();
    ASSERT_FALSE(fpsCam_->enabled());
    GameObject* first = gun_->bullet.get();
    // State and shot time are both reset, since either alone would refuse the second shot. The
    // follow camera is switched off so that the shot can be seen to turn it on again.
    gun_->gunState = 0;
    gun_->timefire = -1.f;
    followCam_->SetEnabled(false);
    gun_->Shoot();
    GameObject* second = gun_->bullet.get();
    ASSERT_NE(first, second);
    EXPECT_TRUE(followCam_->enabled());
    // bulletOn is the delayed call of the plain release; if it were pending, the second bullet
    // would be released outside the staging.
    EXPECT_FALSE(gun_->IsInvoking("bulletOn"));
    // The one running GunParts releases the rifle's latest bullet, once.
    ASSERT_TRUE(RunUntil([&] { return Kit(second)->enabled(); }));
    // The staging looks up the rifle's bullet when it releases, not when it starts, so the first
    // bullet has lost its turn.
    EXPECT_FALSE(Kit(first)->enabled());
}

TEST_F(Shooting, TheViewReturnsOnceTheFollowFlagClearsOrTheBulletIsGone) {
    aim_->color = Color::green();
    gun_->Shoot();
    // With the flag still set, a frame must leave the bullet's view on; the switch back below is
    // then due to the flag alone.
    Run(1);
    EXPECT_FALSE(fpsCam_->enabled());
    follow::followChk = false;  // the look-ahead found no target
    Run(1);
    EXPECT_TRUE(fpsCam_->enabled());
    EXPECT_TRUE(gunCam_->enabled());
    EXPECT_FALSE(followCam_->enabled());
}

TEST_F(Shooting, DetachFlagUnparentsTheFollowCameraWhereItIs) {
    gun_->bullet = engine_.CreateGameObject("InFlight");
    gun_->bullet->transform().SetPosition({0, 0, 50});
    followCam_->transform().SetParent(&gun_->bullet->transform(), false);
    followCam_->transform().SetLocalPosition({0, 1, -3});
    // The flag is static and works as a request: the rifle carries it out in its next update and
    // clears it, so the camera is detached once.
    Gun::camDetachChk = true;
    Run(1);
    EXPECT_EQ(followCam_->transform().parent(), nullptr);
    // The local offset (0, 1, -3) under a bullet at (0, 0, 50) is (0, 1, 47) in the world, and the
    // camera must keep that place when it loses its parent.
    EXPECT_NEAR(glm::distance(followCam_->transform().position(), Vector3(0, 1, 47)), 0.f, 1e-4f);
    EXPECT_FALSE(Gun::camDetachChk);
}

}  // namespace
}  // namespace rigtest
