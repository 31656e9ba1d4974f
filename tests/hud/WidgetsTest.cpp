// The HUD's small widgets and the type-writer, each on a few objects of its own.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "hud/AmmoCounter.hpp"
#include "hud/LiveScene.hpp"
#include "hud/OnenableSlider.hpp"
#include "hud/fillerimg.hpp"
#include "hud/fillimage.hpp"
#include "hud/onDisable.hpp"
#include "level/AutoType.hpp"
#include "shooting/Gun.hpp"

namespace {

using engine::GameObject;

// Each test gets an engine of its own, so objects made by one test are not there for the next.
// Time::timeScale is static and outlives that engine, so it is put back to 1 here; at another
// scale the spans in seconds below would no longer match game time.
class Widgets : public ::testing::Test {
  protected:
    Widgets() { engine::Time::timeScale = 1.f; }
    GameObject* Make(const char* name) { return engine_.CreateGameObject(name); }
    // Rounds to the nearest whole frame at 60 a second: 0.45 s runs 27 frames, 6.1 s runs 366.
    void Seconds(float s) { engine_.RunFrames(static_cast<int>(s * 60.f + 0.5f), 1.0 / 60.0); }
    engine::Engine engine_;
};

// The bar needs about 12 s to fill: half full after 360 frames, then full, set back to 0 and
// hidden within the next 366. The case with no items checks that the bar still hides itself when
// its list is empty.
TEST_F(Widgets, FillimageHidesItselfAndItsItemsWhenFull) {
    for (int items : {0, 2}) {
        SCOPED_TRACE(items);
        GameObject* bar = Make("Bar");
        auto* img = bar->AddComponent<engine::ui::Image>();
        img->SetFillAmount(0.f);
        auto* fill = bar->AddComponent<fillimage>();
        fill->image = img;
        std::vector<GameObject*> others;
        for (int n = 0; n < items; ++n) {
            others.push_back(Make("Item"));
            fill->ItemsToDisable.emplace_back(others.back());
        }
        engine::LogCapture log;
        Seconds(6.f);
        EXPECT_NEAR(img->fillAmount(), 0.5f, 0.02f);
        EXPECT_TRUE(bar->activeSelf());
        Seconds(6.1f);
        EXPECT_FALSE(bar->activeSelf());
        EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
        for (GameObject* o : others) EXPECT_FALSE(o->activeSelf());
        int lines = 0;
        // Adds one for each matching line, so the total proves one line per item and none for an
        // empty list.
        for (const auto& l : log.lines()) lines += l.find("item false") != std::string::npos;
        EXPECT_EQ(lines, items);
    }
}

// In contrast to fillimage, a full bar here keeps its amount at 1 and its object stays active.
TEST_F(Widgets, FillerimgFillsAndStaysFull) {
    GameObject* bar = Make("Bar");
    auto* img = bar->AddComponent<engine::ui::Image>();
    bar->AddComponent<fillerimg>()->img = img;
    Seconds(13.f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
    EXPECT_TRUE(bar->activeSelf());
}

// The checks lie on both sides of the limit, at 4.8 s and at 5.2 s.
TEST_F(Widgets, OnenableSliderShowsForFiveGameSeconds) {
    GameObject* hint = Make("Hint");
    hint->AddComponent<OnenableSlider>();
    Seconds(4.8f);
    EXPECT_TRUE(hint->activeSelf());
    Seconds(0.4f);
    EXPECT_FALSE(hint->activeSelf());
    hint->SetActive(true);  // shown again: five more seconds
    Seconds(4.8f);
    // Had the count gone on from the first showing, the five seconds would be long over by now.
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(Widgets, LiveSceneSwapsItsObjectsForTheCamera) {
    for (int lives : {0, 2}) {
        SCOPED_TRACE(lives);
        GameObject* cam = Make("Camera1");
        GameObject* holder = Make("Live");
        // The holder is inactive while its fields are filled in, so the swap on activation at the
        // end of the setup finds the camera and the whole list.
        holder->SetActive(false);
        auto* ls = holder->AddComponent<LiveScene>();
        ls->Camera1 = cam;
        std::vector<GameObject*> objs;
        for (int n = 0; n < lives; ++n) {
            objs.push_back(Make("Obj"));
            objs.back()->SetActive(false);
            ls->live.emplace_back(objs.back());
        }
        holder->SetActive(true);
        EXPECT_FALSE(cam->activeSelf());
        for (GameObject* o : objs) EXPECT_TRUE(o->activeSelf());
        holder->SetActive(false);
        EXPECT_TRUE(cam->activeSelf());
        for (GameObject* o : objs) EXPECT_FALSE(o->activeSelf());
    }
}

TEST_F(Widgets, OnDisableKeepsItsNativeVisibleExactlyWhileItIs) {
    GameObject* native = Make("Native");
    native->SetActive(false);
    GameObject* holder = Make("Widget");
    // Inactive first, so that native is set before the component is enabled for the first time.
    holder->SetActive(false);
    holder->AddComponent<onDisable>()->native = native;
    holder->SetActive(true);
    EXPECT_TRUE(native->activeSelf());
    holder->SetActive(false);
    EXPECT_FALSE(native->activeSelf());
}

TEST_F(Widgets, AutoTypeStartsOverEachTimeItIsEnabled) {
    GameObject* label = Make("Label");
    auto* text = label->AddComponent<engine::ui::Text>();
    text->text = "old";
    label->SetActive(false);
    auto* type = label->AddComponent<AutoType>();
    type->guiText = text;
    type->message1 = "Hello";
    type->letterPause = 0.1f;
    label->SetActive(true);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(type->message, "Hello");
    Seconds(0.45f);
    EXPECT_EQ(text->text, "");  // the start delay
    // Now 0.75 s in: typing has begun, but at 0.1 s a letter the five letters cannot all be out,
    // which gives the next steps a half-typed text to stop.
    Seconds(0.3f);
    EXPECT_FALSE(text->text.empty());
    EXPECT_LT(text->text.size(), 5u);
    type->SetEnabled(false);
    // A copy taken right after the switch-off; a second of frames must add no letter to it.
    const std::string stopped = text->text;
    Seconds(1.f);
    EXPECT_EQ(text->text, stopped);
    type->SetEnabled(true);
    EXPECT_EQ(text->text, "");
    // Long enough for the start delay and all five letters again.
    Seconds(2.f);
    EXPECT_EQ(text->text, "Hello");
}

// The parts are AmmoIn, Clip and AmmoPack in that order. The 20 spare rounds are left out while
// InfinityAmmo is on and appear once it is off; an empty chamber is still written, as 0.
TEST(AmmoCounterText, ChamberMagazineAndCountedSpares) {
    Gun gun;
    gun.AmmoIn = 1;
    gun.Clip = 4;
    gun.AmmoPack = 20;
    gun.InfinityAmmo = true;
    EXPECT_EQ(AmmoCounter::Describe(gun), "AMMO 1 | 4");
    gun.InfinityAmmo = false;
    gun.AmmoIn = 0;
    EXPECT_EQ(AmmoCounter::Describe(gun), "AMMO 0 | 4 | 20");
}

}  // namespace
