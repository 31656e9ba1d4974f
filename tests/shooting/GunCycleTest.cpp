// The rifle's state cycle: firing, cooling down, working the bolt, reloading, ammunition.
#include "RigFixture.hpp"

namespace rigtest {
namespace {

struct CycleCase {
    const char* name;
    bool semiAuto;
    bool infinityAmmo;
    int ammoIn, clip, ammoPack;
    int startState;       // state forced before the command
    const char* command;  // "shoot", "reload" or "none"
    // After the command and the frame it happens in:
    int stateAfterCommand;
    // After the cycle has run its course:
    int ammoInEnd, clipEnd, ammoPackEnd;
};

void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class Cycle : public RigTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(Cycle, CommandThenTheCycleRunsItsCourse) {
    const CycleCase c = GetParam();
    Gun* gun = AddRifle("Rifle");
    gun->ClipSize = 30;
    gun->SemiAuto = c.semiAuto;
    gun->InfinityAmmo = c.infinityAmmo;
    Begin();
    Run(30);  // past the first FireRate
    gun->AmmoIn = c.ammoIn;
    gun->Clip = c.clip;
    gun->AmmoPack = c.ammoPack;
    gun->gunState = c.startState;
    const std::string cmd = c.command;
    if (cmd == "shoot") gun->Shoot();
    if (cmd == "reload") gun->Reload();
    EXPECT_EQ(gun->gunState, c.stateAfterCommand);

    ASSERT_TRUE(RunUntil([&] { return gun->gunState == 0 && gun->AmmoIn == c.ammoInEnd; }, 600))
        << "state " << gun->gunState << " AmmoIn " << gun->AmmoIn;
    Run(10);  // settled: nothing more happens
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_EQ(gun->AmmoIn, c.ammoInEnd);
    EXPECT_EQ(gun->Clip, c.clipEnd);
    EXPECT_EQ(gun->AmmoPack, c.ammoPackEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cycle,
    ::testing::Values(
        // The last cartridge of a bolt-action rifle: reload at once, then the bolt.
        CycleCase{"LastCartridgeReloadsThenWorksTheBolt", false, true, 1, 0, 90, 0, "shoot", 3, 1,
                  29, 90},
        // An ordinary shot: cool down, work the bolt, one cartridge from the magazine.
        CycleCase{"BoltActionShot", false, true, 1, 10, 90, 0, "shoot", 1, 1, 9, 90},
        // Semi-automatic: chambered at the shot itself.
        CycleCase{"SemiAutoShot", true, true, 1, 10, 90, 0, "shoot", 0, 1, 9, 90},
        // Reload in state 0 discards the chambered cartridge and the magazine.
        CycleCase{"ReloadDiscards", false, true, 1, 10, 90, 0, "reload", 3, 1, 29, 90},
        // Reload outside state 0 is ignored (the cooldown runs out as usual).
        CycleCase{"ReloadIgnoredWhileCooling", false, true, 0, 10, 90, 1, "reload", 1, 1, 9, 90},
        // Finite ammunition: seven spare rounds fill the magazine with seven.
        CycleCase{"FiniteSevenSpare", false, false, 0, 0, 7, 3, "none", 3, 1, 6, 0},
        // An empty rifle's fire command only asks for a reload.
        CycleCase{"EmptyFireAsksReload", false, true, 0, 0, 90, 0, "shoot", 3, 1, 29, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigTest, FiniteAmmunitionWithoutSpareRoundsFallsBackWithoutAnimation) {
    Gun* gun = AddRifle("Rifle");
    gun->InfinityAmmo = false;
    Begin();
    gun->AmmoIn = 0;
    gun->Clip = 0;
    gun->AmmoPack = 0;
    gun->gunState = 3;
    Run(1);
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_FALSE(gun->GetComponent<Animation>()->IsPlaying("Reload"));
    Run(30);
    gun->gunState = 0;
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 0);
    EXPECT_EQ(gun->gunState, 3);
}

TEST_F(RigTest, StateThreeReloadsOnlyWithAReloadClip) {
    Gun* gun = AddRifle("Rifle");
    Begin();
    gun->GetComponent<Animation>()->RemoveClip("Reload");
    gun->AmmoIn = 0;
    gun->Clip = 0;
    gun->gunState = 3;
    Run(1);
    EXPECT_EQ(gun->gunState, 0);
    Run(1);
    EXPECT_EQ(gun->gunState, 3);  // an empty rifle alternates and refuses to fire
}

TEST_F(RigTest, BoltEjectsOneCaseAtBoltTimeAndPlaysItsSounds) {
    Gun* gun = AddRifle("Rifle");
    Begin();
    Run(30);
    gun->Clip = 5;
    gun->Shoot();
    ASSERT_EQ(gun->gunState, 1);
    ASSERT_TRUE(RunUntil([&] { return gun->gunState == 2; }));
    auto* bolt = gun->GetComponent<Animation>()->GetState("Bolt");
    auto shells = [&] {
        int n = 0;
        for (GameObject* go : engine_.objects())
            if (go->name == "Shell(Clone)" && go->scene()) ++n;
        return n;
    };
    EXPECT_EQ(shells(), 0);
    ASSERT_TRUE(RunUntil([&] { return gun->boltout; }));
    EXPECT_GT(bolt->normalizedTime(), gun->BoltTime);
    EXPECT_LT(bolt->normalizedTime(), gun->BoltTime + 0.05f);
    EXPECT_EQ(shells(), 1);
    const float ejected = Time::time;
    ASSERT_TRUE(RunUntil([&] { return gun->gunState == 0; }));
    EXPECT_EQ(shells(), 1);
    EXPECT_EQ(gun->AmmoIn, 1);
    // The case is gone five seconds of game time later.
    ASSERT_TRUE(RunUntil([&] { return shells() == 0; }, 1000));
    EXPECT_NEAR(Time::time - ejected, 5.f, 0.05f);
}

TEST_F(RigTest, BoltWhileZoomedRollsAndKicksTheScope) {
    Gun* gun = AddRifle("Rifle");
    Begin();
    Run(30);
    gun->Clip = 5;
    gun->Zooming = true;
    gun->Shoot();
    EXPECT_FLOAT_EQ(look_->stunY, gun->KickPower);
    ASSERT_TRUE(RunUntil([&] { return gun->gunState == 2; }));
    EXPECT_FLOAT_EQ(look_->localCameraRotationOffset.z, 20.f);
}

TEST_F(RigTest, TwoFireCommandsWithinFireRateFireOnce) {
    Gun* gun = AddRifle("Rifle");
    gun->SemiAuto = true;             // ready again at once, so only the rate stops the second shot
    timeManager_->SetEnabled(false);  // a flying bullet would hold the scale at one half
    Begin();
    Run(30);
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 1);
    Run(6);  // 0.1 s
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 1);
    Run(7);  // past 0.2 s
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 2);
}

TEST_F(RigTest, FireCommandWhileNotReadyOnlyShowsTheAimMarker) {
    Gun* gun = AddRifle("Rifle");
    Begin();
    Run(30);
    gun->gunState = 2;
    slider_->gameObject().SetActive(true);
    aim_->gameObject().SetActive(false);
    const int clip = gun->Clip;
    gun->Shoot();
    EXPECT_EQ(BulletCount(), 0);
    EXPECT_EQ(gun->Clip, clip);
    EXPECT_FALSE(slider_->gameObject().activeSelf());
    EXPECT_TRUE(aim_->gameObject().activeSelf());
}

}  // namespace
}  // namespace rigtest
