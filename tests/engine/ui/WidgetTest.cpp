// Images, sliders, buttons and toggles, and the content bindings they call.
#include <nlohmann/json.hpp>

#include "UiFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiEventField.hpp"

using namespace engine;
using namespace engine::ui;
using uitest::ClickTarget;

namespace {

// Builds small widget trees on one canvas, drives them through pointer events or direct setters,
// and checks the value, tint, listener calls or bound methods that result. The constructor makes
// the canvas before a test body starts, so images can be parented to it straight away. Listeners
// are plain closures, while bindings name an object, a component and a method. ReadEvent loads
// bindings from JSON in two passes: the text is parsed first, then the object references it left
// pending are filled in. Tests that do not concern loading push bindings directly into the event.
class WidgetTest : public uitest::UiTest {
  protected:
    WidgetTest() { canvas_ = MakeCanvas("Canvas"); }
    // A horizontal slider track from x 100 to 500 at y 100..120 (its own rectangle).
    Slider* MakeSlider(float min, float max, bool whole) {
        // The numbers are left, top, right and bottom, so the track is 400 wide: x 140 is 40 /
        // 400, or 10% along it.
        GameObject* go = MakeImage("Slider", canvas_, 100, 100, 500, 120);
        auto* s = go->AddComponent<Slider>();
        s->SetMinValue(min);
        s->SetMaxValue(max);
        s->SetWholeNumbers(whole);
        return s;
    }
    // Reads an event field's bindings the way the content loader does, resolving object paths
    // among the given objects by name.
    void ReadEvent(ClickEvent& ev, const std::string& text, std::vector<GameObject*> objects) {
        ReadContext ctx("menu.json", "");
        FieldTraits<ClickEvent>::read(ev, nlohmann::json::parse(text), ctx);
        // Reading only records which objects are wanted. They are assigned afterwards, so a
        // binding may name an object that the reader has not seen.
        for (auto& pending : ctx.pending()) {
            GameObject* found = nullptr;
            // There is no early exit, so with duplicate names the last object in the list wins.
            for (GameObject* go : objects)
                if (go->name == pending.path) found = go;
            // A fatal assertion in a helper leaves only the helper; the calling test goes on with
            // the event partly bound.
            ASSERT_NE(found, nullptr) << pending.path;
            // A non-empty result is the reason the found object does not fit, such as lacking the
            // named component. Fail turns it into the ContentError that
            // BadBindingsFailTheLoadWithWhereAndWhat catches.
            const std::string err = pending.assign(found);
            if (!err.empty()) ctx.Fail(err);
        }
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(WidgetTest, FillAmountStaysWithinZeroAndOne) {
    auto* img = MakeImage("Loading", canvas_, 0, 0, 100, 10)->GetComponent<Image>();
    for (auto [in, want] : std::vector<std::pair<float, float>>{
             {0.25f, 0.25f}, {1.7f, 1.f}, {-0.3f, 0.f}, {1.f, 1.f}}) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), want) << in;
    }
    // Adding a frame's worth past full stays full (the loading bar's step).
    img->SetFillAmount(0.99f);
    // 0.99 + 0.1 is 1.09, which the setter cuts to exactly 1, so the comparison needs no
    // tolerance.
    img->SetFillAmount(img->fillAmount() + 0.1f);
    EXPECT_EQ(img->fillAmount(), 1.f);
    // A number from content is brought in range when the image wakes.
    GameObject* go = engine_.CreateDetached("FromContent");
    // The object is still detached, so the image has not woken and the raw number can be put in
    // first.
    auto* loaded = go->AddComponent<Image>();
    ReadContext ctx("hud.json", "");
    // This goes through the field's reader, as content does, and not through SetFillAmount.
    // Attaching the object next is what wakes the image and brings 2.5 down to 1.
    TypeOf<Image>().FindField("fillAmount")->read(loaded, nlohmann::json(2.5), ctx);
    engine_.Attach(go, engine_.activeScene());
    EXPECT_EQ(loaded->fillAmount(), 1.f);
}

TEST_F(WidgetTest, WholeNumberSliderRoundsAndNotifiesOncePerChange) {
    Slider* s = MakeSlider(0, 5, true);
    std::vector<float> seen;
    // The listener is added before the first change, so the list holds the full sequence of
    // notifications.
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(2.4f);
    s->SetValue(2.3f);  // still 2: no news
    s->SetValue(2.6f);
    s->SetValue(2.5f);  // halves go to the even neighbour
    s->SetValue(9.f);   // clamped to the maximum
    s->SetValue(9.f);
    // The six calls round to 2, 2, 3, 2, 5 and 5. The two repeats are silent, which leaves four
    // entries.
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 2, 5}));
    EXPECT_EQ(s->value(), 5.f);
    s->SetMaxValue(3);  // the value follows a lower maximum, and says so
    EXPECT_EQ(s->value(), 3.f);
    EXPECT_EQ(seen.back(), 3.f);
    s->SetValueWithoutNotify(1.f);
    // Four changes plus the one caused by lowering the maximum make five; the silent set adds
    // none.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(WidgetTest, DraggingTheSliderSetsWholeStepsAndCallsItsBindingOncePerStep) {
    Slider* s = MakeSlider(0, 4, true);
    GameObject* gun = engine_.CreateGameObject("Gun");
    auto* target = gun->AddComponent<ClickTarget>();
    // The empty last member means the binding has no argument of its own, so Level is given the
    // slider's current value.
    s->onValueChanged.bindings.push_back({gun, "ClickTarget", "Level", {}});
    // Down at 10% of the track, then across to the far end in small steps.
    events_->PointerDown({140, 110});
    // The value is (x - 100) / 400 * 4, rounded. At 140 it is 0.4, still 0 and so no call; 160
    // gives 0.6, the first 1, and 260, 360 and 460 bring 2, 3 and 4. The last point, 520, lies
    // past the track and stays at 4.
    for (float x = 140; x <= 520; x += 20) events_->PointerMove({x, 110});
    events_->PointerUp({520, 110});
    EXPECT_EQ(s->value(), 4.f);
    EXPECT_EQ(target->values, (std::vector<float>{1, 2, 3, 4}))
        << "the slider's value reaches a binding without an argument of its own";
}

TEST_F(WidgetTest, SliderPlacesItsFillAndHandleAndTracksTheHandleArea) {
    // The usual make-up: a background, a fill area with its fill, a slide area (inset by 10 on
    // each side) with its handle.
    GameObject* go = MakeImage("Zoom", canvas_, 100, 100, 500, 120);
    GameObject* fillArea = MakeRect("Fill Area", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* fill = MakeImage("Fill", fillArea, 0, 0, 0, 0);
    // Insets of 10 on both sides leave x 110 to 490, the 380 wide track checked below.
    GameObject* area = MakeRect("Handle Slide Area", go, {0, 0}, {1, 1}, {10, 0}, {-10, 0});
    GameObject* handle = MakeImage("Handle", area, -10, 0, 10, 20);
    auto* s = go->AddComponent<Slider>();
    // Both parts are linked before the value is set, so that one call places them.
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>();
    s->SetValue(0.25f);
    EXPECT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.25f);
    auto* h = handle->GetComponent<RectTransform>();
    // Both anchors sit on the value, so the handle keeps its own width and only its position
    // moves; the fill grows by its right anchor alone.
    EXPECT_EQ(h->anchorMin.x, 0.25f);
    EXPECT_EQ(h->anchorMax.x, 0.25f);
    uitest::ExpectRect(s->trackRect(), Rect(110, 100, 380, 20), "the slide area");
    // A press on the handle itself reaches the slider and moves the value to that point.
    events_->PointerDown({110 + 380 * 0.75f, 110});
    EXPECT_NEAR(s->value(), 0.75f, 1e-5f);
    events_->PointerUp({110 + 380 * 0.75f, 110});
    EXPECT_NEAR(h->GetScreenRect().center().x, 110 + 380 * 0.75f, 1e-3f);
    // Filled fill images take the value as their fill amount instead.
    fill->GetComponent<Image>()->type = ImageType::Filled;
    s->SetValue(0.5f);
    EXPECT_EQ(fill->GetComponent<Image>()->fillAmount(), 0.5f);
}

TEST_F(WidgetTest, ButtonClickCallsTheMethodBoundInContent) {
    GameObject* shop = engine_.CreateGameObject("Shop");
    auto* target = shop->AddComponent<ClickTarget>();
    GameObject* buy = MakeImage("Buy", canvas_, 10, 10, 110, 60);
    auto* button = buy->AddComponent<Button>();
    // The second binding leaves out the component, and Say is still found on the Shop object. The
    // third acts on the clicked object itself.
    ReadEvent(button->onClick,
              R"([{"target": "Shop", "component": "ClickTarget", "method": "Take", "argument": 3},
                  {"target": "Shop", "method": "Say", "argument": "bought"},
                  {"target": "Buy", "component": "GameObject", "method": "SetActive",
                   "argument": false}])",
              {shop, buy});
    EXPECT_EQ(events_->ClickObject(*buy), buy);
    EXPECT_EQ(target->lastInt, 3);
    EXPECT_EQ(target->lastWord, "bought");
    // Take and Say are counted; SetActive goes to the game object and not to the ClickTarget.
    EXPECT_EQ(target->calls, 2);
    EXPECT_FALSE(buy->activeSelf()) << "GameObject.SetActive bound with false";
}

TEST_F(WidgetTest, BadBindingsFailTheLoadWithWhereAndWhat) {
    GameObject* shop = engine_.CreateGameObject("Shop");
    shop->AddComponent<ClickTarget>();
    GameObject* empty = engine_.CreateGameObject("Empty");
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is a fragment to look for, so the wording around it, such as the file name, may
    // change freely.
    const Case cases[] = {
        {R"([{"target": "Shop", "component": "ClickTarget", "method": "Buy"}])",
         "/0: ClickTarget has no method 'Buy'"},
        {R"([{"target": "Shop", "component": "NoSuchType", "method": "Take"}])",
         "unknown component type 'NoSuchType'"},
        {R"([{"target": "Shop", "component": "ClickTarget", "method": "Take", "argument": "x"}])",
         "does not fit ClickTarget.Take, which takes an int argument"},
        {R"([{"target": "Empty", "component": "ClickTarget", "method": "Take"}])",
         "object 'Empty' has no ClickTarget"},
        {R"([{"target": "Shop", "methd": "Take"}])", "/0/methd: unknown field of UI binding"},
        {R"([{"target": "Shop", "component": "GameObject", "method": "Destroy"}])",
         "only SetActive"},
    };
    for (const Case& c : cases) {
        ClickEvent ev;
        try {
            ReadEvent(ev, c.json, {shop, empty});
            // Getting here means ReadEvent returned without throwing, which is a failure for every
            // case in the table.
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\nwanted: " << c.message;
        }
    }
}

TEST_F(WidgetTest, MissingTargetAtClickTimeWarnsAndDoesNotCrash) {
    GameObject* shop = engine_.CreateGameObject("Shop");
    shop->AddComponent<ClickTarget>();
    GameObject* buy = MakeImage("Buy", canvas_, 10, 10, 110, 60);
    auto* button = buy->AddComponent<Button>();
    button->onClick.bindings.push_back({shop, "ClickTarget", "Count", {}});
    int closures = 0;
    button->onClick.AddListener([&] { ++closures; });
    // The target goes after the binding was made, leaving the binding with a reference to a
    // destroyed object.
    engine_.DestroyImmediate(shop);
    LogCapture log;
    events_->ClickObject(*buy);
    EXPECT_TRUE(log.contains("target object is missing"));
    EXPECT_EQ(closures, 1) << "the other listeners still run";
}

TEST_F(WidgetTest, NonInteractableButtonIgnoresClicksAndStillCoversWhatIsBelow) {
    GameObject* back = MakeImage("Back", canvas_, 0, 0, 200, 200);
    int backClicks = 0;
    back->AddComponent<Button>()->onClick.AddListener([&] { ++backClicks; });
    // This button lies inside the first one and was made later, so it is on top at (100, 100), a
    // point both cover.
    GameObject* buy = MakeImage("Buy", canvas_, 50, 50, 150, 150);
    auto* button = buy->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    button->SetInteractable(false);
    Click({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backClicks, 0) << "the disabled button still takes the tap";
    EXPECT_EQ(button->currentState(), Selectable::State::Disabled);

    button->SetInteractable(true);
    auto* group = buy->AddComponent<CanvasGroup>();
    // The button's own flag stays true here; it must be interactable itself and also be allowed by
    // its group.
    group->interactable = false;  // a panel-wide switch disables it too
    Click({100, 100});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Click({100, 100});
    // Exactly one, which also shows that the earlier blocked taps were not stored up and delivered
    // late.
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(false);  // a disabled component is no receiver
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, PressedAndDisabledLooksTintTheTargetGraphic) {
    GameObject* buy = MakeImage("Buy", canvas_, 50, 50, 150, 150);
    auto* button = buy->AddComponent<Button>();
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.disabledColor = Color(1, 1, 1, 0.25f);
    auto* img = buy->GetComponent<Image>();
    events_->PointerDown({100, 100});
    EXPECT_EQ(img->tint(), Color(0.5f, 0.5f, 0.5f, 1));
    events_->PointerMove({400, 400});  // slid off: no longer shown pressed
    EXPECT_EQ(button->currentState(), Selectable::State::Normal);
    // The pointer was not released outside, so coming back over the button shows it pressed again.
    events_->PointerMove({100, 100});
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    events_->PointerUp({100, 100});
    EXPECT_EQ(img->tint(), Color::white());
    button->SetInteractable(false);
    // No frame runs in between: changing the flag applies the tint at once.
    EXPECT_EQ(img->tint(), Color(1, 1, 1, 0.25f));
}

TEST_F(WidgetTest, ToggleFlipsAndShowsItsCheckMark) {
    GameObject* go = MakeImage("Music", canvas_, 0, 0, 50, 50);
    GameObject* mark = MakeImage("Check", go, 0, 0, 50, 50);
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = mark->GetComponent<Image>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Click({25, 25});  // the check mark is on top: the tap bubbles up to the toggle
    // The first tap gives false, so a new toggle starts switched on.
    EXPECT_FALSE(toggle->isOn());
    // The mark is hidden by its alpha and its object stays active, so it can still take the second
    // tap.
    EXPECT_EQ(mark->GetComponent<Image>()->tint().a, 0.f);
    Click({25, 25});
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(mark->GetComponent<Image>()->tint().a, 1.f);
}

}  // namespace
