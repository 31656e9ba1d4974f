// The boss mode's infrared view in the real scene (its targets, organs, cameras and fog), the
// 60-second charge, the view outside boss mode, the outcomes of a boss level with and without
// infrared, and a clock that runs out.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/ImageEffects.hpp"
#include "engine/render/RenderSettings.hpp"
#include "level/Timer.hpp"
#include "shooting/bulletRayHit.hpp"
#include "targets/DamageManager.hpp"
#include "tests/level/HuntSceneFixture.hpp"

namespace {

using huntlevels::Environment;
using leveltest::HuntScene;

// Adds the infrared button and probes for what the view changes: tint, second camera, organ
// highlights and skins. The probes look their objects up afresh at each call, so they need a
// loaded scene.
class Infrared : public HuntScene {
  protected:
    // The button, shown or not (outside boss mode it stays hidden).
    engine::GameObject* ButtonObject() {
        // Looked up through the parent's transform so that a hidden button is found too.
        engine::Transform* t = Find("HUD/Canvas/TopBar")->transform().Find("InfraredButton");
        return t ? &t->gameObject() : nullptr;
    }
    // Calls the controller directly instead of clicking, so the view can be started even where the
    // button is hidden.
    void Press() {
        engine::GameObject* button = ButtonObject();
        ASSERT_NE(button, nullptr);
        levels_->Infra_Active(button);
    }
    engine::ui::Button* Button() { return ButtonObject()->GetComponent<engine::ui::Button>(); }
    static bool TintOn() {
        return engine::GameObject::Find("FPSCamera")
            ->GetComponent<engine::ColorTintEffect>()
            ->enabled();
    }
    static bool AnimalCameraOn() {
        return engine::GameObject::Find("AnimalCamera")->GetComponent<engine::Camera>()->enabled();
    }
    // The lit highlights (first children) of every organ of a tag in the scene.
    static int Lit(const char* tag) {
        // An organ counts when its first child is switched on itself, whatever the state of its
        // parents; organs without children are passed over.
        int n = 0;
        for (engine::GameObject* organ : engine::GameObject::FindGameObjectsWithTag(tag))
            if (organ->transform().childCount() > 0 &&
                organ->transform().GetChild(0)->gameObject().activeSelf())
                ++n;
        return n;
    }
    // The main material of each target's model.
    std::vector<std::shared_ptr<engine::Material>> Skins() const {
        // The order follows the Animals list and then each model's renderers, so the results of
        // two calls can be compared entry by entry.
        std::vector<std::shared_ptr<engine::Material>> out;
        for (auto& a : levels_->Animals) {
            if (!a || a->transform().childCount() == 0) continue;
            auto* model = &a->transform().GetChild(0)->gameObject();
            for (auto* r : model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
                out.push_back(r->material());
        }
        return out;
    }
};

struct OrganCase {
    int level;
    const char* tag;  // the organ lit
};

class OrganPerBlock : public Infrared, public ::testing::WithParamInterface<OrganCase> {};

// Each of the three tags is counted, so lighting a wrong organ fails as surely as lighting none:
// at level 12 Brain must equal the number of targets while Heart and Lungs stay at 0.
TEST_P(OrganPerBlock, LightsTheOrganTheLevelAsksForOnEveryTarget) {
    const auto [level, tag] = GetParam();
    Load(Environment::Forest, level, true);
    ASSERT_FALSE(levels_->Animals.empty());
    Press();
    const int targets = static_cast<int>(levels_->Animals.size());
    for (const char* organ : {"Heart", "Lungs", "Brain"})
        EXPECT_EQ(Lit(organ), std::string(organ) == tag ? targets : 0) << organ;
    EXPECT_TRUE(TintOn());
    EXPECT_TRUE(AnimalCameraOn());
    EXPECT_FALSE(engine::RenderSettings::fog);
    // The pointers are compared, so the skin must be the very material listed for this level, not
    // an equal copy.
    for (const auto& skin : Skins()) EXPECT_EQ(skin, levels_->DummyMaterials[size_t(level)]);
}

// The level number becomes the test's name, as in "Level12", and gtest needs unique names, so a
// level can be listed only once.
INSTANTIATE_TEST_SUITE_P(Blocks, OrganPerBlock,
                         ::testing::Values(OrganCase{0, "Heart"}, OrganCase{7, "Lungs"},
                                           OrganCase{12, "Brain"}, OrganCase{20, "Lungs"},
                                           OrganCase{29, "Brain"}, OrganCase{33, "Heart"},
                                           OrganCase{45, "Heart"}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// Follows one charge through its middle and its end. The button is locked while the charge runs
// and is usable again once infraTime is back at 60.
TEST_F(Infrared, SixtySecondsLaterTheNormalLookReturnsAndTheOrgansStayLit) {
    Load(Environment::Forest, 7, true);
    const auto own = Skins();
    Press();
    EXPECT_FALSE(Button()->interactable());
    Seconds(30.f);
    // 30 of 60 seconds leave the fill at one half; the tolerance of 0.02 is worth 1.2 seconds.
    EXPECT_NEAR(levels_->infraimg->fillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(levels_->isInfrared);
    // This makes 60.5 seconds in all, half a second past the end, so the check does not hang on
    // the exact frame in which the charge runs out.
    Seconds(30.5f);
    EXPECT_FALSE(levels_->isInfrared);
    EXPECT_FLOAT_EQ(levels_->infraTime, 60.f);
    EXPECT_TRUE(Button()->interactable());
    EXPECT_FALSE(TintOn());
    EXPECT_FALSE(AnimalCameraOn());
    EXPECT_TRUE(engine::RenderSettings::fog);
    // The highlights are not switched off with the view: both lungs of the level's two targets are
    // still lit.
    EXPECT_EQ(Lit("Lungs"), 2);
    // Level 7's normal look is the rhino's own skin material.
    for (const auto& skin : Skins()) EXPECT_EQ(skin, levels_->StandredMaterial[7]);
    ASSERT_EQ(own.size(), Skins().size());
}

// With several species in one level, a single material for all would be wrong. The skins are noted
// before the press, and the whole list must come back in the same order.
TEST_F(Infrared, AMixedLevelGivesEachAnimalItsOwnSkinBack) {
    Load(Environment::Forest, 19, true);
    const auto own = Skins();
    Press();
    Seconds(60.5f);
    EXPECT_EQ(Skins(), own);
}

// The fog is compared with its value before the press, not with a fixed one, because the scene
// decides it. The button still locks and comes back after the full charge.
TEST_F(Infrared, OutsideBossModeTheChargeRunsButTheSceneStaysAsItIs) {
    Load(Environment::Forest, 7, false);
    const bool fog = engine::RenderSettings::fog;
    const auto own = Skins();
    Press();
    EXPECT_FALSE(Button()->interactable());
    EXPECT_EQ(engine::RenderSettings::fog, fog);
    EXPECT_FALSE(AnimalCameraOn());
    EXPECT_FALSE(TintOn());
    EXPECT_EQ(Lit("Lungs"), 0);
    EXPECT_EQ(Skins(), own);
    Seconds(60.5f);
    EXPECT_TRUE(Button()->interactable());
    EXPECT_EQ(engine::RenderSettings::fog, fog);
}

TEST_F(Infrared, TheButtonShowsOnlyInBossMode) {
    Load(Environment::Snow, 2, false);
    EXPECT_FALSE(Active("HUD/Canvas/TopBar/InfraredButton"));
}

// Boss level 7 asks for the lungs: the kill that reaches the target decides with the zone flag
// and the infrared state.
struct BossCase {
    const char* name;
    bool lungs;
    bool infrared;
    bool success;
    bool failure;
};

class BossOutcome : public Infrared, public ::testing::WithParamInterface<BossCase> {};

// The flags and the kill count are set by hand, then Complete_level is called as the last kill
// would. The level counts as over in all four cases, even when no panel follows.
TEST_P(BossOutcome, FollowsTheLungsFlagAndTheInfraredView) {
    const BossCase& c = GetParam();
    // Progress starts at this very level, so a win shows as 7 turning into 8 and the other
    // outcomes leave 7.
    engine::PlayerPrefs::SetInt("Unlocked", 7);
    Load(Environment::Forest, 7, true);
    hud_->OnObjectiveOk();
    if (c.infrared) Press();
    bulletRayHit::lung_s = c.lungs;
    // The count is put at level 7's kill target, so that the zone and the view alone decide the
    // outcome.
    DamageManager::KilledAnimal = hud_->kills[7];
    hud_->Complete_level();
    EXPECT_TRUE(GlobalScripts::timeOver);
    // The panels are looked for only after this wait, since they need not appear in the frame of
    // the kill.
    Seconds(3.5f);
    EXPECT_EQ(Active("HUD/Canvas/GoodJobPanel"), c.success);
    EXPECT_EQ(Active("HUD/Canvas/FailedPanel"), c.failure);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Unlocked"), c.success ? 8 : 7);
    const float stopped = Timer::timemanager->time;
    Seconds(1.f);
    EXPECT_FLOAT_EQ(Timer::timemanager->time, stopped);  // the clock stays stopped
}

// All four combinations of the two inputs: both win, neither fails, and one alone brings up no
// panel.
INSTANTIATE_TEST_SUITE_P(
    Level7, BossOutcome,
    ::testing::Values(BossCase{"LungsWithInfraredWins", true, true, true, false},
                      BossCase{"LungsWithoutInfraredSchedulesNothing", true, false, false, false},
                      BossCase{"InfraredWithoutLungsSchedulesNothing", false, true, false, false},
                      BossCase{"NeitherFails", false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Infrared, TheClockRunningOutFailsTheLevel) {
    Load(Environment::Desert, 4, false);
    hud_->OnObjectiveOk();
    // One second is left and 1.5 seconds are run, so the clock crosses zero with time to spare for
    // the panel.
    Timer::timemanager->time = 1.f;
    Seconds(1.5f);
    EXPECT_TRUE(GlobalScripts::timeOver);
    EXPECT_TRUE(Active("HUD/Canvas/TopBar/Timeup"));
    EXPECT_TRUE(Active("HUD/Canvas/FailedPanel"));
    // The game is slowed almost to a stop, not set to 0, hence the small tolerance around 0.0001.
    EXPECT_NEAR(engine::Time::timeScale, 0.0001f, 1e-6f);
}

}  // namespace
