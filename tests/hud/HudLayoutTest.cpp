// The HUD's layout on the hunting scene at phone and desktop sizes from 800x480 to 2400x1080,
// 4:3 to 21:9: in play and on each panel, every control the player can press and every text
// shown lies inside the screen, and no two controls overlap.
#include <string>
#include <vector>

#include "HuntSceneFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "level/Game_Controller_KT1.hpp"

namespace hudtest {
namespace {

struct Size {
    int w, h;
};

class HudLayout : public HuntScene, public ::testing::WithParamInterface<Size> {
  protected:
    void SetUp() override {
        engine::Screen::width = GetParam().w;
        engine::Screen::height = GetParam().h;
    }
    void TearDown() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
    }

    struct Item {
        std::string name;
        engine::Rect rect;
    };
    // The active controls (buttons, sliders, the zoom dial) and the shown texts under `root`.
    static void Collect(engine::GameObject& root, std::vector<Item>& controls,
                        std::vector<Item>& texts) {
        for (engine::ui::Selectable* s : root.GetComponentsInChildren<engine::ui::Selectable>())
            if (auto r = engine::ui::ScreenRectOf(s->gameObject()))
                controls.push_back({s->gameObject().name, *r});
        for (engine::ui::EventTrigger* e : root.GetComponentsInChildren<engine::ui::EventTrigger>())
            if (auto r = engine::ui::ScreenRectOf(e->gameObject()))
                controls.push_back({e->gameObject().name, *r});
        for (engine::ui::Text* t : root.GetComponentsInChildren<engine::ui::Text>())
            if (!t->text.empty())
                if (auto r = engine::ui::ScreenRectOf(t->gameObject()))
                    texts.push_back({t->gameObject().name, *r});
    }
    void ExpectLaidOut(const char* state, const char* rootPath) {
        SCOPED_TRACE(std::string(state) + " at " + std::to_string(GetParam().w) + "x" +
                     std::to_string(GetParam().h));
        engine::GameObject* root = Find(rootPath);
        ASSERT_TRUE(root);
        std::vector<Item> controls, texts;
        Collect(*root, controls, texts);
        EXPECT_FALSE(controls.empty());
        const float w = float(GetParam().w), h = float(GetParam().h);
        auto inside = [&](const Item& it) {
            return it.rect.xMin() >= -0.5f && it.rect.yMin() >= -0.5f &&
                   it.rect.xMax() <= w + 0.5f && it.rect.yMax() <= h + 0.5f;
        };
        for (const Item& c : controls) EXPECT_TRUE(inside(c)) << c.name << " off the screen";
        for (const Item& t : texts) EXPECT_TRUE(inside(t)) << t.name << " off the screen";
        for (size_t a = 0; a < controls.size(); ++a)
            for (size_t b = a + 1; b < controls.size(); ++b) {
                const engine::Rect o = controls[a].rect.Intersect(controls[b].rect);
                EXPECT_LE(o.width * o.height, 1.f)
                    << controls[a].name << " overlaps " << controls[b].name;
            }
    }
};

TEST_P(HudLayout, PlayAndEveryPanelFitTheScreen) {
    Load();
    Frames(2);
    ExpectLaidOut("briefing", "HUD/Canvas/ObjectivePanel");
    hud_->OnObjectiveOk();
    Frames(1);
    ExpectLaidOut("play", "HUD/Canvas");
    // Where the thumbs rest: pause in the top left corner, the scope on the right.
    const float w = float(GetParam().w), h = float(GetParam().h);
    auto pause = engine::ui::ScreenRectOf(*Find("HUD/Canvas/TopBar/PauseButton"));
    auto scope = engine::ui::ScreenRectOf(*Find("HUD/Canvas/ScopeControls/ScopeButton"));
    ASSERT_TRUE(pause && scope);
    EXPECT_LT(pause->xMax(), 0.15f * w);
    EXPECT_GT(pause->yMin(), 0.75f * h);
    EXPECT_GT(scope->xMin(), 0.6f * w);
    EXPECT_GE(pause->height, 0.09f * h);  // big enough for a thumb
    hud_->OnTapPause();
    Frames(1);
    ExpectLaidOut("pause", "HUD/Canvas/PausePanel");
    hud_->OnTapResume();
    hud_->Level_Failed();
    Frames(1);
    ExpectLaidOut("failure", "HUD/Canvas/FailedPanel");
    hud_->failedPanel->SetActive(false);
    hud_->successPanel->SetActive(true);
    Frames(1);
    ExpectLaidOut("success", "HUD/Canvas/SuccessPanel");
}

TEST_P(HudLayout, TheBossHuntsInfraredButtonFitsBesideThePause) {
    Game_Controller_KT1::challenge = true;
    Load();
    Frames(2);
    hud_->OnObjectiveOk();
    Frames(1);
    EXPECT_TRUE(Active("HUD/Canvas/TopBar/InfraredButton"));
    ExpectLaidOut("boss play", "HUD/Canvas");
}

// The tutorial's overlays, as its steps show them together, lie inside the screen and apart.
TEST_P(HudLayout, TutorialStepsFitTheScreen) {
    Load();
    Frames(2);
    const float w = float(GetParam().w), h = float(GetParam().h);
    const std::vector<std::vector<int>> steps{{0}, {1, 2}, {3}, {4}};
    for (const auto& step : steps) {
        std::vector<engine::Rect> shown;
        for (int n : step) {
            // Hidden overlays are found under the canvas (a search by name finds shown ones only).
            engine::Transform* t =
                Find("HUD/Canvas")->transform().Find("Tutorial" + std::to_string(n));
            ASSERT_TRUE(t);
            auto r = engine::ui::ScreenRectOf(t->gameObject());
            ASSERT_TRUE(r);
            EXPECT_TRUE(r->xMin() >= 0 && r->yMin() >= 0 && r->xMax() <= w && r->yMax() <= h)
                << "Tutorial" << n;
            shown.push_back(*r);
        }
        if (shown.size() == 2) {
            const engine::Rect o = shown[0].Intersect(shown[1]);
            EXPECT_LE(o.width * o.height, 1.f) << "the overlays of one step overlap";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(Size{800, 480}, Size{1280, 720}, Size{2400, 1080},
                                           Size{1024, 768}, Size{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace hudtest
