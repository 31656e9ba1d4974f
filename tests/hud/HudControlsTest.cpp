// The hunt HUD's controls on the real scene: one scope button at a time and the dial's reading
// of the rifle's real zoom step, one pause button (gone while the pause panel shows its resume),
// the touch rig drawn with its icons, and the portrait window's message over a paused hunt.
#include <string>

#include "HuntSceneFixture.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiSystem.hpp"
#include "hud/PortraitGuard.hpp"
#include "hud/ScopeControlsView.hpp"
#include "kits/touch/TouchRig.hpp"
#include "kits/touch/TouchWidget.hpp"
#include "shooting/Gun.hpp"
#include "shooting/GunHanddle.hpp"
#include "state/GlobalScripts.hpp"

namespace hudtest {
namespace {

class HudControls : public HuntScene {
  protected:
    void StartHunt() {
        Load();
        Frames(2);
        hud_->OnObjectiveOk();
        Frames(1);
    }
    ~HudControls() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }
    static constexpr const char* kScope = "HUD/Canvas/ScopeControls/ScopeButton";
    static constexpr const char* kLower = "HUD/Canvas/ScopeControls/ScopeDownButton";
    static constexpr const char* kDial = "HUD/Canvas/ScopeControls/ZoomDial/ZoomText";
};

// Rifle 0 of the shop opens at 60 degrees and zooms through 40, 32, 25, 19, 14 and 10.
TEST_F(HudControls, TheDialReadsTheRiflesZoomStep) {
    StartHunt();
    Gun* gun = GunHanddle::instance->CurrentGun.get();
    ASSERT_TRUE(gun);
    ASSERT_EQ(gun->ZoomFOVLists.size(), 6u);
    EXPECT_EQ(TextAt(kDial), "1x");
    EXPECT_TRUE(Active(kScope));
    EXPECT_FALSE(Active(kLower));

    gun->ZoomButton();  // as the scope button's binding does
    Frames(1);
    EXPECT_EQ(TextAt(kDial), "1.5x\n<size=15>1/6</size>");
    EXPECT_FALSE(Active(kScope));
    EXPECT_TRUE(Active(kLower));

    struct Case {
        float slider;
        const char* reads;
    };
    for (const Case& c :
         {Case{5.f, "6.0x\n<size=15>6/6</size>"}, Case{3.f, "3.2x\n<size=15>4/6</size>"}}) {
        Find("HUD/Canvas/ScopeControls/ZoomSlider")
            ->GetComponent<engine::ui::Slider>()
            ->SetValue(c.slider);
        Frames(1);
        EXPECT_EQ(TextAt(kDial), c.reads) << "slider at " << c.slider;
    }
    // The dial itself (dragged down five times from the top step) says where it left the rifle.
    gun->IndexZoom = 5;
    Frames(1);
    EXPECT_EQ(TextAt(kDial), "6.0x\n<size=15>6/6</size>");

    gun->ZoomButton1();
    Frames(1);
    EXPECT_EQ(TextAt(kDial), "1x");
    EXPECT_TRUE(Active(kScope));
    EXPECT_FALSE(Active(kLower));
}

TEST(ScopeReadout, ARifleWithoutZoomStepsReadsOnce) {
    Gun gun;
    gun.Zooming = true;
    EXPECT_EQ(ScopeControlsView::ZoomText(gun), "1x");
    gun.ZoomFOVLists = {6.f};
    gun.fovTemp = 60.f;
    gun.IndexZoom = 9;  // past the list: the last step
    EXPECT_EQ(ScopeControlsView::ZoomText(gun), "10x\n<size=15>1/1</size>");
}

TEST_F(HudControls, OnePauseButtonAndTheResumeOnItsPanel) {
    StartHunt();
    const char* pause = "HUD/Canvas/TopBar/PauseButton";
    EXPECT_TRUE(Active(pause));
    hud_->OnTapPause();
    Frames(1);
    EXPECT_TRUE(Active("HUD/Canvas/PausePanel/Box/Resume"));
    EXPECT_FALSE(Active(pause));
    hud_->OnTapResume();
    Frames(1);
    EXPECT_TRUE(Active(pause));
    EXPECT_FALSE(Active("HUD/Canvas/PausePanel"));
}

// What the canvas draws for the rig: each of its buttons as a disc with its own icon, the stick
// as its ring and knob; nothing once the bullet camera hides the rig.
TEST_F(HudControls, TheTouchRigIsDrawnWithItsIcons) {
    StartHunt();
    Frames(1);
    auto drawn = [] {
        int icons = 0, rings = 0;
        for (const auto& it : engine::ui::UiSystem::current->drawList().items) {
            if (it.sprite.starts_with("textures/hud/icons/fire.png") ||
                it.sprite.starts_with("textures/hud/icons/reload.png") ||
                it.sprite.starts_with("textures/hud/icons/switch.png"))
                ++icons;
            if (it.sprite == "textures/hud/icons/stick_ring.png") ++rings;
        }
        return std::pair{icons, rings};
    };
    EXPECT_EQ(drawn(), std::pair(3, 1));
    Find("Player/TouchRig")->SetActive(false);
    Frames(1);
    EXPECT_EQ(drawn(), std::pair(0, 0));
}

// A finger that lands on a panel's dark backdrop is the panel's, not the touch rig's under it:
// tapping beside the briefing's OK neither fires nor looks around.
TEST_F(HudControls, TheBriefingsBackdropKeepsItsTouchesFromTheRig) {
    Load();
    Frames(2);
    ASSERT_TRUE(Active("HUD/Canvas/ObjectivePanel"));
    const kits::TouchRig* rig = kits::TouchRig::active();
    ASSERT_NE(rig, nullptr) << "the rig is off under the briefing";
    kits::ScreenRect fire{};
    for (const kits::TouchWidget& w : rig->Widgets())
        if (w.label == "Fire") fire = w.rect;
    ASSERT_GT(fire.width, 0.f);
    auto fireHeldAfterATouch = [&](int finger) {
        engine::Input::InjectTouch(finger, engine::TouchAction::Down, fire.center());
        Frames(1);
        const bool held = engine::Input::GetButton("Fire1");
        engine::Input::InjectTouch(finger, engine::TouchAction::Up, fire.center());
        Frames(1);
        return held;
    };
    EXPECT_FALSE(fireHeldAfterATouch(0)) << "the briefing's backdrop let the touch through";
    hud_->OnObjectiveOk();
    Frames(1);
    EXPECT_TRUE(fireHeldAfterATouch(1)) << "the rig's fire button no longer answers";
}

TEST_F(HudControls, APortraitWindowPausesUnderItsMessage) {
    StartHunt();
    EXPECT_FALSE(Active("HUD/Canvas/RotateDevice"));
    engine::Screen::width = 720;
    engine::Screen::height = 1280;
    Frames(1);
    EXPECT_TRUE(Active("HUD/Canvas/RotateDevice"));
    EXPECT_EQ(TextAt("HUD/Canvas/RotateDevice/Message"), "rotate your device");
    EXPECT_TRUE(hud_->paused());
    EXPECT_FALSE(GlobalScripts::GameStarted);
    EXPECT_NEAR(engine::Time::timeScale, 0.001f, 1e-6f);
    // Centred on the narrow screen and wholly on it.
    const auto r = engine::ui::ScreenRectOf(*Find("HUD/Canvas/RotateDevice/Message"));
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->x + r->width * 0.5f, 360.f, 1.f);
    EXPECT_GE(r->xMin(), 0.f);
    EXPECT_LE(r->xMax(), 720.f);
    Frames(30);
    EXPECT_NEAR(engine::Time::timeScale, 0.001f, 1e-6f);

    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    Frames(1);
    EXPECT_FALSE(Active("HUD/Canvas/RotateDevice"));
    EXPECT_FALSE(hud_->paused());
    EXPECT_FALSE(Active("HUD/Canvas/PausePanel"));
    EXPECT_TRUE(GlobalScripts::GameStarted);
    EXPECT_NEAR(engine::Time::timeScale, 1.f, 1e-6f);
}

// A hunt the player paused stays paused through a turn of the phone; one whose briefing is still
// up is not started by it (but the world waits under the message); one whose briefing closes
// under the message waits, then carries on.
TEST_F(HudControls, TurningBackResumesOnlyWhatThePortraitPaused) {
    struct Case {
        const char* name;
        bool okBefore, pauseBefore, okUnderMessage;
        bool pausedUnderMessage, pausedAfter;
    };
    for (const Case& c :
         {Case{"paused by the player", true, true, false, true, true},
          Case{"briefing up", false, false, false, false, false},
          Case{"briefing closed under the message", false, false, true, true, false}}) {
        SCOPED_TRACE(c.name);
        Load();
        Frames(2);
        if (c.okBefore) hud_->OnObjectiveOk();
        if (c.pauseBefore) hud_->OnTapPause();
        Frames(1);
        const float before = engine::Time::timeScale;
        engine::Screen::width = 480;
        engine::Screen::height = 800;
        Frames(1);
        if (c.okUnderMessage) hud_->OnObjectiveOk();
        Frames(1);
        EXPECT_TRUE(Active("HUD/Canvas/RotateDevice"));
        EXPECT_EQ(hud_->paused(), c.pausedUnderMessage);
        EXPECT_LE(engine::Time::timeScale, 0.0011f) << "the world runs under the message";
        Frames(10);
        EXPECT_LE(engine::Time::timeScale, 0.0011f) << "the world runs under the message";
        engine::Screen::width = 800;
        engine::Screen::height = 480;
        Frames(1);
        EXPECT_FALSE(Active("HUD/Canvas/RotateDevice"));
        EXPECT_EQ(hud_->paused(), c.pausedAfter);
        EXPECT_EQ(Active("HUD/Canvas/ObjectivePanel"), !c.okBefore && !c.okUnderMessage);
        if (!c.pausedAfter) {
            EXPECT_NEAR(engine::Time::timeScale, before, 1e-6f) << "the scale is not given back";
        }
    }
}

}  // namespace
}  // namespace hudtest
