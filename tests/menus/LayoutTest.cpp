// The menu's screens laid out on the screens of phones and desktops: every control and every
// text shown inside the screen, no two controls overlapping, no text smaller than 14 pixels.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "state/PrefKeys.hpp"
#include "tests/menus/MenuFixture.hpp"

namespace {

using engine::Rect;
using engine::Screen;
using namespace menutest;

// A screen size in whole pixels. Check writes it to Screen, and Inside uses it as the bounds every
// rectangle must stay within.
struct Size {
    int w, h;
};
// The sizes cover narrow and wide shapes: 1024x768 is 4:3, 800x480 is 5:3, and 2560x1080 is about
// 2.37:1. The smallest height, 480, puts the most strain on the text size check.
const Size kSizes[] = {{800, 480}, {1280, 720}, {2400, 1080}, {1024, 768}, {2560, 1080}};

struct Shown {
    const char* name;
    std::string root;  // the screen on top: its controls and texts are checked
    // Runs on a freshly loaded menu and taps its way to the screen. It must leave the object at
    // root active in the hierarchy, or Check stops at its first assertion.
    std::function<void(MenuScene&)> reach;
};

class MenuLayout : public MenuScene {
  protected:
    // Measures one reached screen at every size without reloading the scene between sizes, so the
    // layout has to follow a change of Screen while it runs.
    void Check(const Shown& s) {
        for (const Size& size : kSizes) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(size.w) + "x" +
                         std::to_string(size.h));
            Screen::width = size.w;
            Screen::height = size.h;
            engine::GameObject* root = Obj(s.root);
            ASSERT_TRUE(root && root->activeInHierarchy());
            // The canvas scale turns font units into screen pixels: a font size of 28 at scale 0.5
            // gives exactly 14 and passes.
            const float scale = root->GetComponentInParent<engine::ui::Canvas>()->scale();
            std::vector<std::pair<std::string, Rect>> controls;
            for (auto* b : root->GetComponentsInChildren<engine::ui::Button>()) {
                auto r = engine::ui::ScreenRectOf(b->gameObject());
                ASSERT_TRUE(r);
                Inside(b->gameObject().name, *r, size);
                controls.emplace_back(b->gameObject().name, *r);
            }
            // Starting j at i + 1 compares each pair once and keeps a control from being compared
            // with itself.
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j)
                    EXPECT_FALSE(Overlap(controls[i].second, controls[j].second))
                        << controls[i].first << " and " << controls[j].first;
            for (auto* t : root->GetComponentsInChildren<engine::ui::Text>()) {
                if (t->shownText().empty()) continue;
                auto r = engine::ui::ScreenRectOf(t->gameObject());
                ASSERT_TRUE(r);
                Inside(t->gameObject().name + " \"" + t->shownText() + "\"", *r, size);
                EXPECT_GE(t->fontSize * scale, 14.f) << t->shownText();
            }
        }
        // Puts back a fixed size, so the next screen is loaded and reached at 1280x720 and not at
        // the last size of the table.
        Screen::width = 1280;
        Screen::height = 720;
    }
    static void Inside(const std::string& what, const Rect& r, Size s) {
        // Half a pixel of slack absorbs rounding: on a screen 800 wide a right edge at 800.4
        // passes and one at 800.6 fails.
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.w + 0.5f &&
                    r.y + r.height <= s.h + 0.5f)
            << what << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        // Rectangles overlap only when they do so on both axes, by more than half a pixel. With a
        // spanning 0 to 100, b starting at 99.6 merely touches it, while b starting at 99.4
        // overlaps in x.
        return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f &&
               a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
    }
};

void Play(MenuScene& m) {
    m.Tap(kMain + "/Play");
}
// The last tap goes to Mission1Levels whatever the card, so this suits only a card that leads to
// that panel. The Snow entry below taps its own way to Mission2Levels.
void Board(MenuScene& m, const char* card) {
    Play(m);
    m.Tap(kModes + "/" + std::string(card));
    m.Tap(kModes + "/Easy");
    m.Tap(kModes + "/Start_button2");
    m.Tap(kBoards + "/Mission1Levels/Level 1");
}

TEST_F(MenuLayout, EveryScreenFitsFromPhoneToWideDesktop) {
    // Snow is locked below 6 and would show an alert instead of leading to its board. The stored
    // value outlasts the reloads in the loop.
    engine::PlayerPrefs::SetInt(keys::Unlocked, 6);
    const Shown screens[] = {
        {"main panel", kMain, [](MenuScene&) {}},
        {"privacy", kMain, [](MenuScene& m) { m.Tap(kMain + "/Privacy"); }},
        {"exit dialog", "Canvas/ExitPanel", [](MenuScene& m) { m.Tap(kMain + "/Exit"); }},
        {"selection with the zombie list", kModes,
         [](MenuScene& m) {
             Play(m);
             m.Tap(kModes + "/Forest");
             m.Tap(kModes + "/Zombie");
         }},
        {"Forest board", kBoards + "/Mission1Levels", [](MenuScene& m) { Board(m, "Forest"); }},
        {"Snow board", kBoards + "/Mission2Levels",
         [](MenuScene& m) {
             Play(m);
             m.Tap(kModes + "/Snow");
             m.Tap(kModes + "/Easy");
             m.Tap(kModes + "/Start_button2");
             m.Tap(kBoards + "/Mission2Levels/Level 1");
         }},
        {"shop", kShop,
         [](MenuScene& m) {
             Board(m, "Forest");
             m.Tap(kBoards + "/Mission1Levels/Rifle");
             m.Tap(kShop + "/Tap 1");
         }},
        {"loading", "Canvas/Loading",
         [](MenuScene& m) {
             Board(m, "Forest");
             m.Tap(kBoards + "/Mission1Levels/Start_button");
         }},
    };
    for (const Shown& s : screens) {
        // Every reach function begins at the main panel, so each entry needs a new scene;
        // otherwise its first tap would press a button hidden by the entry before.
        Load();
        s.reach(*this);
        Frames(1);
        Check(s);
    }
}

}  // namespace
