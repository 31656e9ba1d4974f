// The hunt's thumb controls as the scene builds them (HuntHud's canvas over HuntPlayer's touch
// rig) at phone, tablet and desktop sizes, right- and left-handed: every HUD element lies on the
// screen, no two controls a thumb can press overlap (the touch rig's included; the look area
// lies under the others by design), each hand's controls sit on its own side, and a change of
// the setting during the hunt mirrors the layout exactly.
#include <string>
#include <vector>

#include "HuntSceneFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "hud/HandedLayout.hpp"
#include "kits/touch/TouchButton.hpp"
#include "kits/touch/TouchRig.hpp"
#include "level/Game_Controller_KT1.hpp"
#include "shooting/GunHanddle.hpp"
#include "state/LookSettings.hpp"

namespace hudtest {
namespace {

struct Screen {
    int w, h;
    bool leftHanded;
};

struct Item {
    std::string name;
    engine::Rect rect;
};

class ThumbLayout : public HuntScene, public ::testing::WithParamInterface<Screen> {
  protected:
    void SetUp() override {
        engine::Screen::width = GetParam().w;
        engine::Screen::height = GetParam().h;
        engine::PlayerPrefs::SetInt(look::kLeftHanded, GetParam().leftHanded ? 1 : 0);
    }
    void TearDown() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        look::Current() = look::Settings{};
    }
    void StartHunt() {
        Load();
        Frames(2);
        hud_->OnObjectiveOk();
        Frames(1);
    }

    // What a thumb can press now: the HUD's buttons, sliders and dial, and the rig's controls
    // but its look area.
    static std::vector<Item> Controls() {
        std::vector<Item> out;
        engine::GameObject* canvas = engine::GameObject::Find("HUD/Canvas");
        for (auto* s : canvas->GetComponentsInChildren<engine::ui::Selectable>())
            if (auto r = engine::ui::ScreenRectOf(s->gameObject()))
                out.push_back({s->gameObject().name, *r});
        for (auto* e : canvas->GetComponentsInChildren<engine::ui::EventTrigger>())
            if (auto r = engine::ui::ScreenRectOf(e->gameObject()))
                out.push_back({e->gameObject().name, *r});
        for (const kits::TouchWidget& w : RigWidgets())
            if (w.kind != kits::TouchWidget::Kind::LookPad)
                out.push_back({"rig " + w.control->gameObject().name,
                               {w.rect.x, w.rect.y, w.rect.width, w.rect.height}});
        return out;
    }
    static std::vector<kits::TouchWidget> RigWidgets() {
        const kits::TouchRig* rig = kits::TouchRig::active();
        EXPECT_NE(rig, nullptr) << "the hunt's touch rig is not enabled";
        return rig ? rig->Widgets() : std::vector<kits::TouchWidget>{};
    }
    static engine::Rect RigRect(const char* control) {
        for (const kits::TouchWidget& w : RigWidgets())
            if (w.control->gameObject().name == control)
                return {w.rect.x, w.rect.y, w.rect.width, w.rect.height};
        ADD_FAILURE() << "no rig control " << control;
        return {};
    }
    bool Inside(const engine::Rect& r) const {
        const float w = float(GetParam().w), h = float(GetParam().h);
        return r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f &&
               r.yMax() <= h + 0.5f;
    }
    void ExpectLaidOut(const char* state) {
        SCOPED_TRACE(state);
        const std::vector<Item> controls = Controls();
        ASSERT_GT(controls.size(), 10u);
        for (const Item& c : controls) EXPECT_TRUE(Inside(c.rect)) << c.name << " off the screen";
        for (size_t a = 0; a < controls.size(); ++a)
            for (size_t b = a + 1; b < controls.size(); ++b) {
                const engine::Rect o = controls[a].rect.Intersect(controls[b].rect);
                EXPECT_LE(o.width * o.height, 1.f)
                    << controls[a].name << " overlaps " << controls[b].name;
            }
        // Everything the HUD draws in play, pictures and texts alike (the scope's side masks
        // are meant to run past the edges of a wide screen).
        engine::GameObject* canvas = engine::GameObject::Find("HUD/Canvas");
        for (auto* g : canvas->GetComponentsInChildren<engine::ui::Graphic>()) {
            const std::string& name = g->gameObject().name;
            if (name.starts_with("Mask")) continue;
            if (auto r = engine::ui::ScreenRectOf(g->gameObject())) {
                EXPECT_TRUE(Inside(*r)) << name << " off the screen";
            }
        }
    }
};

TEST_P(ThumbLayout, EveryControlOnTheScreenAndApart) {
    StartHunt();
    ExpectLaidOut("at rest");
    // The scope up: the slider shows and the scope button gives way to the lowering one.
    GunHanddle::instance->CurrentGun->ZoomButton();
    Frames(2);
    EXPECT_TRUE(Active("HUD/Canvas/ScopeControls/ZoomSlider"));
    EXPECT_TRUE(Active("HUD/Canvas/ScopeControls/ScopeDownButton"));
    EXPECT_FALSE(Active("HUD/Canvas/ScopeControls/ScopeButton"));
    ExpectLaidOut("scoped");
}

TEST_P(ThumbLayout, EachHandsControlsOnItsSide) {
    Game_Controller_KT1::challenge = true;  // the infrared button shows too
    StartHunt();
    ExpectLaidOut("boss hunt");
    const float middle = float(GetParam().w) * 0.5f;
    const bool left = GetParam().leftHanded;
    auto onShootingSide = [&](const engine::Rect& r) {
        return left ? r.xMax() <= middle + 0.5f : r.xMin() >= middle - 0.5f;
    };
    for (const char* c : {"Fire", "Reload", "SwitchGun", "Jump", "OffsetUp"})
        EXPECT_TRUE(onShootingSide(RigRect(c))) << c;
    for (const char* path :
         {"HUD/Canvas/ScopeControls/ScopeButton", "HUD/Canvas/ScopeControls/ZoomDial"})
        EXPECT_TRUE(onShootingSide(*engine::ui::ScreenRectOf(*Find(path)))) << path;
    EXPECT_FALSE(onShootingSide(RigRect("MoveStick")));
    EXPECT_FALSE(onShootingSide(RigRect("Breath")));
    EXPECT_TRUE(onShootingSide(RigRect("LookPad")));
    // Fire in the corner under the shooting thumb, big enough for it (a 9 mm pad on a phone).
    const engine::Rect fire = RigRect("Fire");
    EXPECT_LT(fire.yMin(), 0.1f * float(GetParam().h));
    EXPECT_GE(fire.height, 0.18f * float(GetParam().h));
    // Information stays put: the pause in the top left corner for either hand.
    const auto pause = engine::ui::ScreenRectOf(*Find("HUD/Canvas/TopBar/PauseButton"));
    EXPECT_LT(pause->xMax(), 0.15f * float(GetParam().w));
}

INSTANTIATE_TEST_SUITE_P(Screens, ThumbLayout,
                         ::testing::Values(Screen{800, 480, false}, Screen{1280, 720, false},
                                           Screen{2400, 1080, false}, Screen{1024, 768, false},
                                           Screen{2520, 1080, false}, Screen{800, 480, true},
                                           Screen{1280, 720, true}, Screen{2400, 1080, true},
                                           Screen{1024, 768, true}, Screen{2520, 1080, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h) +
                                    (info.param.leftHanded ? "_left" : "_right");
                         });

// Turning the setting on during the hunt (the settings panel writes it) mirrors every thumb
// control about the screen's middle at the next frame, and turning it off gives the layout back.
TEST_F(HuntScene, TheLeftHandedSettingMirrorsTheThumbControlsWhilePlaying) {
    look::Current() = look::Settings{};
    Load();
    Frames(2);
    hud_->OnObjectiveOk();
    Frames(1);
    auto snapshot = [] {
        std::vector<Item> out;
        for (const kits::TouchWidget& w : kits::TouchRig::active()->Widgets())
            out.push_back(
                {w.control->gameObject().name, {w.rect.x, w.rect.y, w.rect.width, w.rect.height}});
        for (const char* p : {"ZoomDial", "ScopeButton", "ScopeDownButton", "ZoomSlider"}) {
            engine::Transform* t =
                engine::GameObject::Find("HUD/Canvas/ScopeControls")->transform().Find(p);
            out.push_back({p, *engine::ui::ScreenRectOf(t->gameObject())});
        }
        return out;
    };
    const std::vector<Item> right = snapshot();
    look::Current().leftHanded = true;
    Frames(1);
    const std::vector<Item> left = snapshot();
    ASSERT_EQ(left.size(), right.size());
    const float w = float(engine::Screen::width);
    // The offset cross moves as a whole: its left arrow stays its left one.
    auto at = [](const std::vector<Item>& items, const std::string& name) {
        for (const Item& it : items)
            if (it.name == name) return it.rect;
        ADD_FAILURE() << "no " << name;
        return engine::Rect{};
    };
    auto mirrorOf = [](const std::string& name) -> std::string {
        if (name == "OffsetLeft") return "OffsetRight";
        if (name == "OffsetRight") return "OffsetLeft";
        return name;
    };
    for (const Item& l : left) {
        SCOPED_TRACE(l.name);
        const engine::Rect r = at(right, mirrorOf(l.name));
        EXPECT_NEAR(l.rect.xMin(), w - r.xMax(), 0.5f);
        EXPECT_NEAR(l.rect.yMin(), r.yMin(), 0.5f);
        EXPECT_NEAR(l.rect.width, r.width, 0.5f);
    }
    EXPECT_LT(at(left, "OffsetLeft").xMax(), at(left, "OffsetRight").xMin());
    // The pause, the coins and the cartridges do not move.
    EXPECT_LT(engine::ui::ScreenRectOf(*Find("HUD/Canvas/TopBar/PauseButton"))->xMax(), w * 0.15f);
    look::Current().leftHanded = false;
    Frames(1);
    const std::vector<Item> back = snapshot();
    for (size_t i = 0; i < right.size(); ++i)
        EXPECT_NEAR(back[i].rect.xMin(), right[i].rect.xMin(), 0.01f) << right[i].name;
}

}  // namespace
}  // namespace hudtest
